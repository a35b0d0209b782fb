#include "cli/CursorLine.h"

#include <charconv>

namespace quill::cli {
namespace {

bool IsNumberFromOne(std::string_view text, std::size_t& number) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  return !text.empty() && error == std::errc{} && end == text.data() + text.size() && number > 0;
}

}  // namespace

std::size_t ParseCursorLine(std::string_view text) {
  const auto cut = text.find('x');
  std::size_t line = 0;
  if (!IsNumberFromOne(text.substr(0, cut), line)) return 0;
  std::size_t column = 0;
  if (cut != std::string_view::npos && !IsNumberFromOne(text.substr(cut + 1), column)) return 0;
  return line;
}

}  // namespace quill::cli
