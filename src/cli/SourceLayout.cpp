/*
 * Takes a file's line end, final line end and byte order mark from its bytes, and writes a list of
 * lines back in that layout. Separately, it searches the lines for the place where the code stops
 * and the editor's settings begin, giving a line number counted from 1.
 */
#include "cli/SourceLayout.h"

#include "source/SourceBuffer.h"

namespace quill::cli {
namespace {

constexpr std::string_view kOptionsLine = "; IDE Options = ";

}  // namespace

SourceLayout DetectSourceLayout(std::string_view bytes) {
  std::size_t crLf = 0;
  std::size_t lf = 0;
  std::size_t cr = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') {
      ++lf;
    } else if (bytes[i] == '\r') {
      // The LF of a pair is skipped, or "a\r\nb" would count as one CR LF and one LF and pass for
      // a mixed file.
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') {
        ++crLf;
        ++i;
      } else {
        ++cr;
      }
    }
  }
  SourceLayout layout;
  if (crLf == 0 && cr == 0 && lf > 0) layout.lineEnd = "\n";
  if (crLf == 0 && lf == 0 && cr > 0) layout.lineEnd = "\r";
  layout.endsWithLineEnd = bytes.ends_with('\n') || bytes.ends_with('\r');
  layout.hasByteOrderMark = bytes.starts_with(kByteOrderMark);
  return layout;
}

std::string SourceBytesInLayout(const LineList& lines, const SourceLayout& layout) {
  std::size_t size = layout.hasByteOrderMark ? kByteOrderMark.size() : 0;
  for (const std::string_view line : lines) size += line.size() + layout.lineEnd.size();

  std::string bytes;
  bytes.reserve(size);
  if (layout.hasByteOrderMark) bytes += kByteOrderMark;
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    if (i > 0) bytes += layout.lineEnd;
    bytes += lines.At(i);
  }
  if (layout.endsWithLineEnd && !lines.IsEmpty()) bytes += layout.lineEnd;
  return bytes;
}

namespace {

// The "; IDE Options = " line that opens the block the editor writes at the
// end of a file: only comment lines (and empty ones) follow it. 0 for none.
std::size_t OptionsBlockLine(const LineList& lines) {
  // Searching from the end stops at the first code line, so an options line with code below it
  // does not count.
  for (std::size_t i = lines.Count(); i > 0; --i) {
    const std::string_view line = lines.At(i - 1);
    if (line.starts_with(kOptionsLine)) return i;
    if (!line.empty() && !line.starts_with(';')) break;
  }
  return 0;
}

}  // namespace

std::size_t EndOfCodeLine(const LineList& lines) {
  const std::size_t options = OptionsBlockLine(lines);
  for (std::size_t i = 0; i < lines.Count(); ++i) {
    if (!lines.At(i).starts_with(kSettingsMarker)) continue;
    // With the options line at index 7 and the marker at index 8, i is 8, the options line's
    // number counted from 1.
    if (i > 0 && lines.At(i - 1).starts_with(kOptionsLine)) return i;
    return options != 0 && options < i + 1 ? options : i + 1;
  }
  return options != 0 ? options : lines.Count() + 1;
}

}  // namespace quill::cli
