#include "source/TextLines.h"

namespace quill {
namespace {

// The first CR or LF at or after `from`; the text's size when there is none.
// A plain loop: find_first_of looks each byte up in the set of two.
std::size_t LineBreakFrom(std::string_view text, std::size_t from) {
  while (from < text.size() && text[from] != '\r' && text[from] != '\n') ++from;
  return from;
}

}  // namespace

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  for (;;) {
    const std::size_t end = LineBreakFrom(text, from);
    if (end == text.size()) break;
    lines.push_back(text.substr(from, end - from));
    from = end + 1;
    if (text[end] == '\r' && from < text.size() && text[from] == '\n') ++from;
  }
  lines.push_back(text.substr(from));
  return lines;
}

std::string WithLineBreaks(std::string_view text, std::string_view lineEnd) {
  std::string joined;
  joined.reserve(text.size());
  for (std::size_t from = 0;;) {
    const std::size_t end = LineBreakFrom(text, from);
    joined.append(text.data() + from, end - from);
    if (end == text.size()) return joined;
    joined += lineEnd;
    from = end + 1;
    if (text[end] == '\r' && from < text.size() && text[from] == '\n') ++from;
  }
}

}  // namespace quill
