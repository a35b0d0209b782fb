#include "source/TextLines.h"

namespace quill {

std::vector<std::string_view> SplitTextLines(std::string_view text) {
  std::vector<std::string_view> lines;
  std::size_t from = 0;
  for (;;) {
    const auto end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) break;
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
  bool first = true;
  for (const std::string_view line : SplitTextLines(text)) {
    if (!first) joined += lineEnd;
    joined += line;
    first = false;
  }
  return joined;
}

}  // namespace quill
