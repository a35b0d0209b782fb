#include "library/TextQueries.h"

namespace quill {

std::size_t FindLastOccurrence(std::string_view text, std::string_view search) {
  // An empty search text names no place in the text.
  if (search.empty() || search.size() > text.size()) return 0;
  for (std::size_t position = text.size() - search.size() + 1; position >= 1; --position) {
    if (text.substr(position - 1, search.size()) == search) return position;
  }
  return 0;
}

int IsAllDigits(std::string_view text) {
  for (const char character : text) {
    if (character < '0' || character > '9') return 0;
  }
  return 1;
}

std::string TextFrom(std::string_view text, std::size_t position) {
  // Position 0 lies before the first character; it is read as the start.
  const std::size_t start = position == 0 ? 0 : position - 1;
  if (start >= text.size()) return {};
  return std::string(text.substr(start));
}

std::size_t CountOccurrences(std::string_view text, std::string_view character) {
  if (character.size() != 1) return 0;
  std::size_t count = 0;
  for (const char each : text) {
    if (each == character.front()) ++count;
  }
  return count;
}

}  // namespace quill
