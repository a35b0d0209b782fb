#include "source/SourceLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/PlainText.h"
#include "source/ByteOrderMark.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

// The "; IDE Options = " line that opens the block the editor writes at the
// end of a file: only comment lines (and empty ones) follow it. 0 for none.
std::size_t OptionsBlockLine(const LineList& lines) {
  for (std::size_t i = lines.Count(); i > 0; --i) {
    const std::string_view line = LineText(lines, i - 1);
    if (line.starts_with(kIdeOptionsLine)) return i;
    if (!line.empty() && !line.starts_with(';')) break;
  }
  return 0;
}

// A line the editor's settings block may hold: a comment, or nothing but
// blanks.
bool IsCommentOrEmpty(std::string_view line) {
  const std::string_view text = TrimLeadingBlanks(line);
  return text.empty() || text.front() == ';';
}

// The first line (0-based) from which every line to the end is a comment or
// empty: only there can a settings block stand. Count() when the last line is
// code.
std::size_t CommentTailStart(const LineList& lines) {
  std::size_t start = lines.Count();
  while (start > 0 && IsCommentOrEmpty(LineText(lines, start - 1))) --start;
  return start;
}

bool IsMarkerLine(const LineList& lines, std::size_t index) {
  return lines.At(index).starts_with(kSettingsMarker);
}

}  // namespace

std::string_view LineText(const LineList& lines, std::size_t index) {
  const std::string_view line = lines.At(index);
  return index == 0 ? WithoutByteOrderMark(line) : line;
}

bool IsCutLine(const LineList& lines, std::size_t index) {
  return IsMarkerLine(lines, index) && index >= CommentTailStart(lines);
}

std::size_t WrittenLineCount(const LineList& lines) {
  for (std::size_t i = CommentTailStart(lines); i < lines.Count(); ++i) {
    if (IsMarkerLine(lines, i)) return i;
  }
  return lines.Count();
}

bool HoldsCutLine(std::string_view code) {
  LineList lines;
  std::vector<std::string> pieces;
  for (std::size_t from = 0;;) {
    const auto cr = code.find('\r', from);
    pieces.emplace_back(code.substr(from, cr - from));
    if (cr == std::string_view::npos) break;
    from = cr + 1;
  }
  lines.Assign(pieces);
  return WrittenLineCount(lines) < lines.Count();
}

std::size_t EndOfCodeLine(const LineList& lines) {
  const std::size_t options = OptionsBlockLine(lines);
  const std::size_t cut = WrittenLineCount(lines);
  if (cut < lines.Count()) {
    if (cut > 0 && LineText(lines, cut - 1).starts_with(kIdeOptionsLine)) return cut;
    return options != 0 && options < cut + 1 ? options : cut + 1;
  }
  return options != 0 ? options : lines.Count() + 1;
}

}  // namespace quill
