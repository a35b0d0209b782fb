/*
 * Decodes the search text once and each searched text per call into characters, folds both alike
 * when case is ignored, then looks for one inside the other.
 */
#include "cli/TextSearch.h"

#include "platform/TextEncoding.h"

namespace quill::cli {
namespace {

char32_t LowerCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  // 0xD7 is the multiplication sign, which has no lower case; É (0xC9) becomes 0xE9.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x0152:  // Œ
    case 0x0160:  // Š
    case 0x017D:  // Ž
      return c + 1;
    case 0x0178:  // Ÿ
      return 0xFF;
    case 0x1E9E:  // ẞ
      return 0xDF;
    default:
      return c;
  }
}

}  // namespace

// needle_ is built by Prepared, which reads ignoreCase_, so ignoreCase_ must stay declared first.
TextMatcher::TextMatcher(std::string_view needle, bool ignoreCase)
    : ignoreCase_(ignoreCase), needle_(Prepared(needle)) {}

std::u32string TextMatcher::Prepared(std::string_view text) const {
  std::u32string characters = DecodeForDisplay(text);
  if (ignoreCase_) {
    for (char32_t& c : characters) c = LowerCase(c);
  }
  return characters;
}

bool TextMatcher::IsFoundIn(std::string_view text) const {
  return Prepared(text).find(needle_) != std::u32string::npos;
}

}  // namespace quill::cli
