#include "platform/TextEncoding.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quill {
namespace {

// Windows-1252 for the bytes 80 to 9F; from A0 on it agrees with Latin-1.
constexpr std::array<char32_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98-9F
};

unsigned char ByteAt(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0u) == 0x80u;
}

// The length of the well-formed UTF-8 sequence that starts at `at` and its
// character; 0 when none starts there. The second byte's range excludes the
// overlong forms, the surrogates and the values beyond U+10FFFF (RFC 3629).
std::size_t MultiByteSequenceAt(std::string_view bytes, std::size_t at, char32_t& character) {
  const unsigned char lead = ByteAt(bytes, at);
  std::size_t length = 0;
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
    return 0;
  }
  if (bytes.size() - at < length) return 0;
  const unsigned char second = ByteAt(bytes, at + 1);
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(ByteAt(bytes, at + i))) return 0;
  }
  const unsigned leadBits = length == 2 ? 0x1Fu : length == 3 ? 0x0Fu : 0x07u;
  char32_t value = lead & leadBits;
  for (std::size_t i = 1; i < length; ++i) value = (value << 6) | (ByteAt(bytes, at + i) & 0x3Fu);
  character = value;
  return length;
}

}  // namespace

std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& character) {
  const unsigned char byte = ByteAt(bytes, at);
  if (byte < 0x80) {
    character = byte;
    return 1;
  }
  return MultiByteSequenceAt(bytes, at, character);
}

char32_t Windows1252Character(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kWindows1252High[byte - 0x80u];
  return byte;
}

int Windows1252Byte(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF)) {
    return static_cast<int>(character);
  }
  for (std::size_t i = 0; i < kWindows1252High.size(); ++i) {
    if (kWindows1252High[i] == character) return static_cast<int>(0x80 + i);
  }
  return -1;
}

bool IsValidUtf8(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080ULL;
  for (std::size_t at = 0; at < bytes.size();) {
    // Most of a procedure is ASCII: eight bytes without a high bit at one look.
    std::uint64_t eight = 0;
    if (bytes.size() - at >= sizeof eight) {
      std::memcpy(&eight, bytes.data() + at, sizeof eight);
      if ((eight & kHighBits) == 0) {
        at += sizeof eight;
        continue;
      }
    }
    char32_t ignored = 0;
    const std::size_t length = Utf8SequenceAt(bytes, at, ignored);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

std::u32string DecodeForDisplay(std::string_view bytes) {
  std::u32string characters;
  characters.reserve(bytes.size());
  for (std::size_t at = 0; at < bytes.size();) {
    char32_t character = 0;
    std::size_t length = Utf8SequenceAt(bytes, at, character);
    if (length == 0) {
      character = Windows1252Character(ByteAt(bytes, at));
      length = 1;
    }
    characters += character;
    at += length;
  }
  return characters;
}

void AppendUtf8(std::string& out, char32_t character) {
  if ((character >= 0xD800 && character <= 0xDFFF) || character > 0x10FFFF) character = 0xFFFD;
  const auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (character < 0x80) {
    put(character);
  } else if (character < 0x800) {
    put(0xC0 | (character >> 6));
    put(0x80 | (character & 0x3F));
  } else if (character < 0x10000) {
    put(0xE0 | (character >> 12));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  } else {
    put(0xF0 | (character >> 18));
    put(0x80 | ((character >> 12) & 0x3F));
    put(0x80 | ((character >> 6) & 0x3F));
    put(0x80 | (character & 0x3F));
  }
}

std::string ToDisplayUtf8(std::string_view bytes) {
  // Most texts are plain ASCII or already UTF-8; they need no rebuilding.
  if (IsValidUtf8(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (const char32_t character : DecodeForDisplay(bytes)) AppendUtf8(out, character);
  return out;
}

}  // namespace quill
