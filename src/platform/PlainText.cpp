#include "platform/PlainText.h"

namespace quill {
namespace {

std::string_view TrimOf(std::string_view text, std::string_view blanks) {
  const auto first = text.find_first_not_of(blanks);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

}  // namespace

std::string_view TrimSpaces(std::string_view text) {
  return TrimOf(text, " ");
}

std::string_view TrimBlanks(std::string_view text) {
  return TrimOf(text, " \t");
}

}  // namespace quill
