#include "source/IdeEncoding.h"

#include "platform/TextEncoding.h"

namespace quill {

std::optional<std::string> TextInIdeEncoding(std::string_view text, IdeEncoding encoding) {
  const bool isUtf8 = IsValidUtf8(text);
  if (encoding == IdeEncoding::Utf8) return isUtf8 ? std::string(text) : ToDisplayUtf8(text);
  if (!isUtf8) return std::string(text);
  std::string eightBit;
  eightBit.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    char32_t character = 0;
    at += Utf8SequenceAt(text, at, character);
    const int byte = Windows1252Byte(character);
    if (byte < 0) return std::nullopt;
    eightBit += static_cast<char>(byte);
  }
  return eightBit;
}

}  // namespace quill
