/*
 * Converts between byte text and the UTF-16 of Windows wide strings. WideFromText takes each valid
 * UTF-8 sequence as one character and any other byte as Windows-1252. TextFromWide prefers the
 * single Windows-1252 byte and uses UTF-8 only for characters the code page lacks. A round trip
 * may therefore change the bytes: 0xC3 0xA4 becomes U+00E4 and comes back as 0xE4.
 */
#ifdef _WIN32

#include "shell/WindowsText.h"

#include <array>
#include <cstdint>

namespace quill {
namespace {

// Windows-1252 at 0x80..0x9F; the five bytes the code page leaves undefined map
// to the C1 control of the same value, as Windows itself maps them.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t Windows1252Character(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHighControls[byte - 0x80u];
  return byte;
}

// The Windows-1252 byte of a character, or -1 when the code page lacks it.
int Windows1252Byte(char32_t character) {
  // Outside 0x80..0x9F the code page and Unicode agree, so only the rest needs the table. U+0080
  // is not in it and yields -1, as byte 0x80 stands for U+20AC.
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<int>(character);
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == character) return static_cast<int>(0x80 + i);
  }
  return -1;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the valid UTF-8 sequence at `text[at]` (2 to 4; 0 when there is
// none) and its character. Overlong forms, surrogates and values beyond
// U+10FFFF are not valid.
std::size_t Utf8SequenceAt(std::string_view text, std::size_t at, char32_t& character) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  // Bounds for the second byte, narrowed below for four lead bytes. After 0xE0 or 0xF0 a smaller
  // second byte would be overlong, after 0xED a larger one would form a surrogate, and after 0xF4
  // a larger one would pass U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // ASCII ends up here as well; the caller's single-byte path gives it the same value.
    return 0;
  }
  // Must precede byte(1), which would otherwise read past the end when a sequence is cut off.
  if (text.size() - at < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4. For
  // 0xE2 0x82 0xAC the value goes 0x2, 0x82, 0x20AC.
  char32_t value = lead & (0x7Fu >> length);
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (byte(i) & 0x3Fu);
  character = value;
  return length;
}

void AppendUtf16(std::wstring& wide, char32_t character) {
  if (character < 0x10000) {
    wide += static_cast<wchar_t>(character);
    return;
  }
  // Beyond 16 bits a pair is needed: U+1F600 leaves 0xF600, which splits into 0xD83D and 0xDE00.
  character -= 0x10000;
  wide += static_cast<wchar_t>(0xD800 + (character >> 10));
  wide += static_cast<wchar_t>(0xDC00 + (character & 0x3FF));
}

// There is no one-byte form, so ASCII must not be passed; TextFromWide has already stored it as a
// Windows-1252 byte.
void AppendUtf8(std::string& text, char32_t character) {
  const auto put = [&](char32_t value) { text += static_cast<char>(value); };
  if (character < 0x800) {
    put(0xC0 | (character >> 6));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
  }
  put(0x80 | (character & 0x3F));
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
  for (std::size_t at = 0; at < text.size();) {
    char32_t character = 0;
    const std::size_t length = Utf8SequenceAt(text, at, character);
    if (length == 0) {
      character = Windows1252Character(static_cast<unsigned char>(text[at]));
      at += 1;
    } else {
      at += length;
    }
    AppendUtf16(wide, character);
  }
  return wide;
}

std::string TextFromWide(std::wstring_view wide, std::size_t maxBytes) {
  std::string text;
  text.reserve(wide.size() < maxBytes ? wide.size() : maxBytes);
  for (std::size_t at = 0; at < wide.size();) {
    char32_t character = static_cast<char16_t>(wide[at++]);
    // The bounds test comes before the look at the next unit, so a high surrogate at the very end
    // counts as a broken pair.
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
    // Only whole characters are stored, and the first one that does not fit ends the text. With a
    // limit of 3, "ab" followed by a three-byte character gives "ab".
    if (text.size() + encoded.size() > maxBytes) break;
    text += encoded;
  }
  return text;
}

}  // namespace quill

#endif
