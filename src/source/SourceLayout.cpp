#include "source/SourceLayout.h"

#include <string>
#include <utility>
#include <vector>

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

}  // namespace

std::string_view LineText(const LineList& lines, std::size_t index) {
  const std::string_view line = lines.At(index);
  return index == 0 ? WithoutByteOrderMark(line) : line;
}

bool IsCutLine(const LineList& lines, std::size_t index) {
  return lines.At(index).starts_with(kSettingsMarker);
}

std::size_t WrittenLineCount(const LineList& lines) {
  std::size_t written = 0;
  while (written < lines.Count() && !IsCutLine(lines, written)) ++written;
  return written;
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
