#include "source/IdeEncoding.h"

#include "platform/TextEncoding.h"
#include "source/ByteOrderMark.h"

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

IdeEncoding IdeEncodingOf(const LineList& sourceLines) {
  return !sourceLines.IsEmpty() && sourceLines.At(0).starts_with(kByteOrderMark)
             ? IdeEncoding::Utf8
             : IdeEncoding::EightBit;
}

bool PutCodeInIdeEncoding(ProcedureRecord& record, IdeEncoding encoding) {
  auto code = TextInIdeEncoding(record.Code(), encoding);
  if (!code) return false;
  record.SetCode(std::move(*code));
  return true;
}

std::string EightBitRefusal(std::string_view name, std::string_view file) {
  return "Die Prozedur \"" + std::string(name) +
         "\" enthält Zeichen, die es in der 8-Bit-Kodierung (Windows-1252) der Datei \"" +
         std::string(file) + "\" nicht gibt; sie wird nicht eingefügt.";
}

}  // namespace quill
