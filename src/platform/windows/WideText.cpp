#include "platform/windows/WideText.h"

#include "platform/TextEncoding.h"

#include <cstdint>

namespace quill {
namespace {

void AppendUtf16(std::wstring& wide, char32_t character) {
  if (character < 0x10000) {
    wide += static_cast<wchar_t>(character);
    return;
  }
  character -= 0x10000;
  wide += static_cast<wchar_t>(0xD800 + (character >> 10));
  wide += static_cast<wchar_t>(0xDC00 + (character & 0x3FF));
}

bool IsHighSurrogate(char32_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::wstring WideFromText(std::string_view text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (const char32_t character : DecodeForDisplay(text)) AppendUtf16(wide, character);
  return wide;
}

std::string TextFromWide(std::wstring_view wide, std::size_t maxBytes) {
  std::string text;
  text.reserve(wide.size() < maxBytes ? wide.size() : maxBytes);
  for (std::size_t at = 0; at < wide.size();) {
    char32_t character = static_cast<char16_t>(wide[at++]);
    if (IsHighSurrogate(character) && at < wide.size() &&
        IsLowSurrogate(static_cast<char16_t>(wide[at]))) {
      const char32_t low = static_cast<char16_t>(wide[at++]);
      character = 0x10000 + ((character - 0xD800) << 10) + (low - 0xDC00);
    } else if (IsHighSurrogate(character) || IsLowSurrogate(character)) {
      character = 0xFFFD;  // a broken pair has no character of its own
    }
    std::string encoded;
    const int byte = Windows1252Byte(character);
    if (byte >= 0) {
      encoded += static_cast<char>(byte);
    } else {
      AppendUtf8(encoded, character);
    }
    if (text.size() + encoded.size() > maxBytes) break;
    text += encoded;
  }
  return text;
}

}  // namespace quill
