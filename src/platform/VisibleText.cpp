#include "platform/VisibleText.h"

#include <cstdint>
#include <cstdio>

namespace quill {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// Unicode's invisible format characters (general category Cf) that a text
// can hold, and the invisible separators beside them.
constexpr Range kInvisible[] = {
    {0x00AD, 0x00AD},    // soft hyphen
    {0x034F, 0x034F},    // combining grapheme joiner
    {0x061C, 0x061C},    // Arabic letter mark
    {0x115F, 0x1160},    // Hangul fillers
    {0x17B4, 0x17B5},    // Khmer inherent vowels
    {0x180B, 0x180F},    // Mongolian variation selectors and vowel separator
    {0x200B, 0x200F},    // zero-width space, joiners, left-to-right and right-to-left marks
    {0x2028, 0x2029},    // line and paragraph separators
    {0x202A, 0x202E},    // embeddings and overrides
    {0x2060, 0x206F},    // word joiner, invisible operators, isolates, deprecated controls
    {0x3164, 0x3164},    // Hangul filler
    {0xFE00, 0xFE0F},    // variation selectors
    {0xFEFF, 0xFEFF},    // zero-width no-break space, the byte order mark
    {0xFFA0, 0xFFA0},    // halfwidth Hangul filler
    {0xFFF9, 0xFFFB},    // interlinear annotation
    {0x1D173, 0x1D17A},  // musical formatting
    {0xE0000, 0xE0FFF},  // tags and variation selectors supplement
};

bool IsInvisible(char32_t c) {
  for (const Range& range : kInvisible) {
    if (c >= range.first && c <= range.last) return true;
  }
  return false;
}

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The code point of the well-formed UTF-8 sequence at `at` and its length;
// length 0 where none starts there.
std::size_t DecodeAt(std::string_view text, std::size_t at, char32_t& c) {
  const auto lead = static_cast<unsigned char>(text[at]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    c = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    c = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    c = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[at + i]);
    if (!IsContinuation(byte)) return 0;
    c = (c << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  if ((length == 3 && c < 0x800) || (length == 4 && (c < 0x10000 || c > 0x10FFFF)) ||
      (c >= 0xD800 && c <= 0xDFFF)) {
    return 0;
  }
  return length;
}

std::string MarkOf(char32_t c) {
  char mark[16];
  std::snprintf(mark, sizeof mark, "[U+%04X]", static_cast<unsigned>(c));
  return mark;
}

}  // namespace

std::string MarkInvisibleCharacters(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  // Runs of ordinary bytes are copied whole.
  std::size_t run = 0;
  for (std::size_t at = 0; at < text.size();) {
    char32_t c = 0;
    const std::size_t length =
        static_cast<unsigned char>(text[at]) < 0x80 ? 0 : DecodeAt(text, at, c);
    if (length == 0 || !IsInvisible(c)) {
      at += length == 0 ? 1 : length;
      continue;
    }
    shown.append(text, run, at - run);
    shown += MarkOf(c);
    at += length;
    run = at;
  }
  shown.append(text, run, text.size() - run);
  return shown;
}

std::string ShownName(std::string_view name, std::size_t maxCharacters) {
  std::string marked = MarkInvisibleCharacters(name);
  std::size_t characters = 0;
  for (std::size_t at = 0; at < marked.size(); ++at) {
    if (IsContinuation(static_cast<unsigned char>(marked[at]))) continue;
    if (characters++ == maxCharacters) return marked.substr(0, at) + "\xE2\x80\xA6";
  }
  return marked;
}

}  // namespace quill
