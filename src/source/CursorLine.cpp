#include "source/CursorLine.h"

#include <charconv>

namespace quill {
namespace {

bool IsNumberFromOne(std::string_view text, std::size_t& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size() && number > 0;
}

bool IsNameCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The byte offset of the character at `column` (from 1); the line's length
// when the column lies past its end.
std::size_t OffsetOfColumn(std::string_view line, std::size_t column, bool utf8) {
  std::size_t offset = 0;
  for (std::size_t character = 1; character < column && offset < line.size(); ++character) {
    ++offset;
    while (utf8 && offset < line.size() && IsContinuationByte(line[offset])) ++offset;
  }
  return offset;
}

}  // namespace

CursorPlace ParseCursorPlace(std::string_view text) {
  const auto cut = text.find('x');
  CursorPlace place;
  if (!IsNumberFromOne(text.substr(0, cut), place.line)) return {};
  if (cut != std::string_view::npos && !IsNumberFromOne(text.substr(cut + 1), place.column)) {
    return {};
  }
  return place;
}

std::size_t ParseCursorLine(std::string_view text) {
  return ParseCursorPlace(text).line;
}

std::string WordAtColumn(std::string_view line, std::size_t column, bool utf8) {
  if (column == 0) return {};
  std::size_t at = OffsetOfColumn(line, column, utf8);
  if (at >= line.size() || !IsNameCharacter(line[at])) {
    if (at == 0 || !IsNameCharacter(line[at - 1])) return {};
    --at;
  }
  std::size_t first = at;
  std::size_t end = at;
  while (first > 0 && IsNameCharacter(line[first - 1])) --first;
  while (end < line.size() && IsNameCharacter(line[end])) ++end;
  // A module procedure is called as M::Name.
  if (first >= 3 && line.substr(first - 2, 2) == "::" && IsNameCharacter(line[first - 3])) {
    first -= 2;
    while (first > 0 && IsNameCharacter(line[first - 1])) --first;
  }
  return std::string(line.substr(first, end - first));
}

}  // namespace quill
