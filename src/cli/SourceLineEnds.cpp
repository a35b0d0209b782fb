/*
 * Keeps one line end per line of a file, so that a file mixing them can be joined again byte for
 * byte. The list runs parallel to the lines by index, so lines inserted into one need the same
 * insertion in the other before joining.
 */
#include "cli/SourceLineEnds.h"

#include <string>

namespace quill::cli {

std::string_view BytesOf(LineEnd end) {
  switch (end) {
    case LineEnd::None:
      return {};
    case LineEnd::Lf:
      return "\n";
    case LineEnd::CrLf:
      return "\r\n";
    case LineEnd::Cr:
      return "\r";
  }
  return {};
}

LineEnd LineEndOf(std::string_view bytes) {
  if (bytes == "\n") return LineEnd::Lf;
  if (bytes == "\r\n") return LineEnd::CrLf;
  if (bytes == "\r") return LineEnd::Cr;
  return LineEnd::None;
}

LineEnds LineEndsOf(std::string_view bytes) {
  LineEnds ends;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ends.push_back(LineEnd::Lf);
    } else if (bytes[i] == '\r') {
      const bool crLf = i + 1 < bytes.size() && bytes[i + 1] == '\n';
      ends.push_back(crLf ? LineEnd::CrLf : LineEnd::Cr);
      if (crLf) ++i;
    } else {
      continue;
    }
    lineStart = i + 1;
  }
  // Text after the last line end is a line of its own: "a\r\nb" gives CrLf and None, "a\n" gives
  // Lf alone.
  if (lineStart < bytes.size()) ends.push_back(LineEnd::None);
  return ends;
}

void EndInsertedLines(LineEnds& ends, std::size_t index, std::size_t count,
                      std::string_view fallback) {
  if (count == 0) return;
  // A file of a byte order mark alone reads as one empty line with no end.
  if (ends.size() < index) ends.resize(index, LineEnd::None);
  LineEnd end = LineEndOf(fallback);
  bool lastWithoutEnd = false;
  if (index > 0) {
    LineEnd& before = ends[index - 1];
    // Appending after a last line without an end moves the missing end down: Lf, None with one
    // line added at index 2 and fallback "\n" becomes Lf, Lf, None.
    if (before == LineEnd::None) {
      before = LineEndOf(fallback);
      lastWithoutEnd = true;
    } else {
      end = before;
    }
  } else if (!ends.empty() && ends.front() != LineEnd::None) {
    end = ends.front();
  }
  // Taken only after the resize above, which may move the elements.
  const auto at = ends.begin() + static_cast<std::ptrdiff_t>(index);
  ends.insert(at, count, end);
  if (lastWithoutEnd) ends[index + count - 1] = LineEnd::None;
}

std::string JoinWithEnds(const LineList& lines, const LineEnds& ends, std::size_t first) {
  std::string bytes;
  for (std::size_t i = first; i < lines.Count(); ++i) {
    bytes += lines.At(i);
    if (i < ends.size()) bytes += BytesOf(ends[i]);
  }
  return bytes;
}

}  // namespace quill::cli
