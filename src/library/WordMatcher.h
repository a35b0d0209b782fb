#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quill {

// Where a word was found: `length` bytes from `offset`. The length may differ
// from the word's own, since one umlaut is two bytes in UTF-8 and one in
// Windows-1252.
struct WordMatch {
  std::size_t offset = 0;
  std::size_t length = 0;
};

// One search word, found in a text the way the display reads the text: a
// valid UTF-8 sequence as itself, any other byte as its Windows-1252
// character. Letters match without regard to case: A to Z and the German
// umlauts Ä, Ö, Ü, in either encoding on either side, so "müller" finds
// "MÜLLER" in a list written on Windows. Every other byte matches itself.
class WordMatcher {
 public:
  // How letters compare: regardless of case (the search window's rule), or
  // each letter only as itself (an umlaut then still finds itself in either
  // encoding).
  enum class LetterCase { Ignored, Kept };

  explicit WordMatcher(std::string_view word, LetterCase letterCase = LetterCase::Ignored);

  bool IsEmpty() const { return units_.empty(); }
  // The first match at or after `from`; false when there is none.
  bool Find(std::string_view text, std::size_t from, WordMatch& match) const;
  bool IsFoundIn(std::string_view text) const {
    WordMatch match;
    return Find(text, 0, match);
  }
  // True when `text` begins with the word.
  bool IsPrefixOf(std::string_view text) const { return PrefixLength(text) != 0; }
  // The bytes that the word takes at the start of `text`; 0 when `text` does
  // not begin with it. Telling a letter needs at most the two bytes after
  // the letter's first, so the answer on the first bytes of a longer text is
  // that text's for a match that ends two bytes before their end.
  std::size_t PrefixLength(std::string_view text) const {
    return units_.empty() ? 0 : MatchLengthAt(text, 0);
  }
  // True when every text this word is found in holds `other` too: `other`'s
  // letters stand, in order and side by side, in this word.
  bool Contains(const WordMatcher& other) const;
  // The same, with `other` at the start of this word.
  bool StartsWith(const WordMatcher& other) const;
  // The same result as Find, one position after another: the reference that
  // the fast Find is tested against.
  bool FindPlain(std::string_view text, std::size_t from, WordMatch& match) const;

 private:
  struct Unit {
    // ExactUmlaut: an umlaut in its own case.
    enum class Kind { Byte, Letter, Umlaut, ExactUmlaut };
    Kind kind = Kind::Byte;
    // Byte: the byte; Letter: the small ASCII letter; Umlaut: the small
    // letter's Windows-1252 byte (E4, F6 or FC); ExactUmlaut: the letter's own
    // Windows-1252 byte (C4, D6, DC, E4, F6 or FC).
    unsigned char value = 0;

    bool IsUmlaut() const { return kind == Kind::Umlaut || kind == Kind::ExactUmlaut; }

    bool operator==(const Unit&) const = default;
  };

  // The bytes a match of the whole word takes at `at`; 0 for no match.
  std::size_t MatchLengthAt(std::string_view text, std::size_t at) const;
  static std::size_t UnitLengthAt(const Unit& unit, std::string_view text, std::size_t at);

  std::vector<Unit> units_;
};

}  // namespace quill
