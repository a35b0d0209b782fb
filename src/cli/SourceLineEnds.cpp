#include "cli/SourceLineEnds.h"

namespace quill::cli {

std::vector<std::string> LineEndsOf(std::string_view bytes) {
  std::vector<std::string> ends;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ends.emplace_back("\n");
    } else if (bytes[i] == '\r') {
      const bool crLf = i + 1 < bytes.size() && bytes[i + 1] == '\n';
      ends.emplace_back(crLf ? "\r\n" : "\r");
      if (crLf) ++i;
    } else {
      continue;
    }
    lineStart = i + 1;
  }
  if (lineStart < bytes.size()) ends.emplace_back();
  return ends;
}

void EndInsertedLines(std::vector<std::string>& ends, std::size_t index, std::size_t count,
                      std::string_view fallback) {
  if (count == 0) return;
  // A file of a byte order mark alone reads as one empty line with no end.
  if (ends.size() < index) ends.resize(index);
  std::string end(fallback);
  bool lastWithoutEnd = false;
  if (index > 0) {
    std::string& before = ends[index - 1];
    if (before.empty()) {
      before = fallback;
      lastWithoutEnd = true;
    } else {
      end = before;
    }
  } else if (!ends.empty() && !ends.front().empty()) {
    end = ends.front();
  }
  const auto at = ends.begin() + static_cast<std::ptrdiff_t>(index);
  ends.insert(at, count, end);
  if (lastWithoutEnd) ends[index + count - 1].clear();
}

std::string JoinWithEnds(const LineList& lines, const std::vector<std::string>& ends) {
  std::string bytes;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    bytes += lines.At(i);
    if (i < ends.size()) bytes += ends[i];
  }
  return bytes;
}

}  // namespace quill::cli
