#include "library/WordMatcher.h"

#include <algorithm>

namespace quill {

namespace {

constexpr unsigned char kUtf8UmlautLead = 0xC3;
// ß, which has no capital: DF in Windows-1252, C3 9F in UTF-8. It is found in
// either encoding as the umlauts are, and always in its one case.
constexpr unsigned char kSharpS = 0xDF;
constexpr unsigned char kUtf8SharpS = 0x9F;

unsigned char ByteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

bool IsContinuation(std::string_view text, std::size_t at) {
  return at < text.size() && (ByteAt(text, at) & 0xC0) == 0x80;
}

// The small umlaut's Windows-1252 byte for a byte that is one of the six
// umlauts in that code page (ß for ß); 0 otherwise.
unsigned char CodePageUmlaut(unsigned char byte) {
  if (byte == kSharpS) return kSharpS;
  switch (byte | 0x20) {
    case 0xE4:
    case 0xF6:
    case 0xFC:
      return static_cast<unsigned char>(byte | 0x20);
    default:
      return 0;
  }
}

// The same for the second byte of a UTF-8 umlaut (after C3): 84/A4 is Ä/ä,
// 96/B6 Ö/ö, 9C/BC Ü/ü.
unsigned char Utf8Umlaut(unsigned char second) {
  if (second == kUtf8SharpS) return kSharpS;
  switch (second | 0x20) {
    case 0xA4:
    case 0xB6:
    case 0xBC:
      return static_cast<unsigned char>((second | 0x20) + 0x40);
    default:
      return 0;
  }
}

// C4, D6 and DC also lead two-byte UTF-8 sequences, E4 three-byte ones; the
// display shows such a sequence as its own character, not as an umlaut.
bool StartsUtf8Sequence(std::string_view text, std::size_t at) {
  if (!IsContinuation(text, at + 1)) return false;
  return ByteAt(text, at) != 0xE4 || IsContinuation(text, at + 2);
}

// The umlaut's own Windows-1252 byte for the second byte of its UTF-8 form.
unsigned char Utf8UmlautInItsCase(unsigned char second) {
  return Utf8Umlaut(second) != 0 ? static_cast<unsigned char>(second + 0x40) : 0;
}

bool IsAsciiLetter(unsigned char byte) {
  return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
}

}  // namespace

WordMatcher::WordMatcher(std::string_view word, LetterCase letterCase) {
  const bool kept = letterCase == LetterCase::Kept;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const unsigned char byte = ByteAt(word, i);
    if (IsAsciiLetter(byte) && !kept) {
      units_.push_back({Unit::Kind::Letter, static_cast<unsigned char>(byte | 0x20)});
    } else if (byte == kUtf8UmlautLead && i + 1 < word.size() &&
               Utf8Umlaut(ByteAt(word, i + 1)) != 0) {
      const unsigned char second = ByteAt(word, i + 1);
      const bool exact = kept || second == kUtf8SharpS;
      units_.push_back(exact ? Unit{Unit::Kind::ExactUmlaut, Utf8UmlautInItsCase(second)}
                             : Unit{Unit::Kind::Umlaut, Utf8Umlaut(second)});
      ++i;
    } else if (CodePageUmlaut(byte) != 0 && !StartsUtf8Sequence(word, i)) {
      const bool exact = kept || byte == kSharpS;
      units_.push_back(exact ? Unit{Unit::Kind::ExactUmlaut, byte}
                             : Unit{Unit::Kind::Umlaut, CodePageUmlaut(byte)});
    } else {
      units_.push_back({Unit::Kind::Byte, byte});
    }
  }
}

std::size_t WordMatcher::UnitLengthAt(const Unit& unit, std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  const unsigned char byte = ByteAt(text, at);
  switch (unit.kind) {
    case Unit::Kind::Byte:
      return byte == unit.value ? 1 : 0;
    case Unit::Kind::Letter:
      return (byte | 0x20) == unit.value ? 1 : 0;
    case Unit::Kind::Umlaut:
      if (byte == kUtf8UmlautLead && at + 1 < text.size()) {
        return Utf8Umlaut(ByteAt(text, at + 1)) == unit.value ? 2 : 0;
      }
      return CodePageUmlaut(byte) == unit.value && !StartsUtf8Sequence(text, at) ? 1 : 0;
    case Unit::Kind::ExactUmlaut:
      if (byte == kUtf8UmlautLead && at + 1 < text.size()) {
        return Utf8UmlautInItsCase(ByteAt(text, at + 1)) == unit.value ? 2 : 0;
      }
      return byte == unit.value && !StartsUtf8Sequence(text, at) ? 1 : 0;
  }
  return 0;
}

std::size_t WordMatcher::MatchLengthAt(std::string_view text, std::size_t at) const {
  std::size_t end = at;
  for (const Unit& unit : units_) {
    const std::size_t length = UnitLengthAt(unit, text, end);
    if (length == 0) return 0;
    end += length;
  }
  return end - at;
}

bool WordMatcher::Contains(const WordMatcher& other) const {
  return std::search(units_.begin(), units_.end(), other.units_.begin(), other.units_.end()) !=
         units_.end();
}

bool WordMatcher::StartsWith(const WordMatcher& other) const {
  return other.units_.size() <= units_.size() &&
         std::equal(other.units_.begin(), other.units_.end(), units_.begin());
}

bool WordMatcher::FindPlain(std::string_view text, std::size_t from, WordMatch& match) const {
  if (units_.empty()) return false;
  const Unit& first = units_.front();
  const unsigned char fold =
      first.kind == Unit::Kind::Letter || first.kind == Unit::Kind::Umlaut ? 0x20 : 0;
  const bool umlaut = first.IsUmlaut();
  for (std::size_t at = from; at < text.size(); ++at) {
    // Most places fail at the first byte; only the others try the whole word.
    const unsigned char byte = ByteAt(text, at);
    if ((byte | fold) != first.value && !(umlaut && byte == kUtf8UmlautLead)) continue;
    if (const std::size_t length = MatchLengthAt(text, at); length != 0) {
      match = {at, length};
      return true;
    }
  }
  return false;
}

}  // namespace quill
