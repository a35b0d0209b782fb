#include "library/WordMatcher.h"

#include <algorithm>

namespace quill {

namespace {

constexpr unsigned char kUtf8UmlautLead = 0xC3;

unsigned char ByteAt(std::string_view text, std::size_t at) {
  return static_cast<unsigned char>(text[at]);
}

bool IsContinuation(std::string_view text, std::size_t at) {
  return at < text.size() && (ByteAt(text, at) & 0xC0) == 0x80;
}

// The small umlaut's Windows-1252 byte for a byte that is one of the six
// umlauts in that code page; 0 otherwise.
unsigned char CodePageUmlaut(unsigned char byte) {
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

bool IsAsciiLetter(unsigned char byte) {
  return (byte | 0x20) >= 'a' && (byte | 0x20) <= 'z';
}

}  // namespace

WordMatcher::WordMatcher(std::string_view word) {
  for (std::size_t i = 0; i < word.size(); ++i) {
    const unsigned char byte = ByteAt(word, i);
    if (IsAsciiLetter(byte)) {
      units_.push_back({Unit::Kind::Letter, static_cast<unsigned char>(byte | 0x20)});
    } else if (byte == kUtf8UmlautLead && i + 1 < word.size() &&
               Utf8Umlaut(ByteAt(word, i + 1)) != 0) {
      units_.push_back({Unit::Kind::Umlaut, Utf8Umlaut(ByteAt(word, i + 1))});
      ++i;
    } else if (CodePageUmlaut(byte) != 0 && !StartsUtf8Sequence(word, i)) {
      units_.push_back({Unit::Kind::Umlaut, CodePageUmlaut(byte)});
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
  const unsigned char fold = first.kind == Unit::Kind::Byte ? 0 : 0x20;
  const bool umlaut = first.kind == Unit::Kind::Umlaut;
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
