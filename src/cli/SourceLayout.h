#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "source/ByteOrderMark.h"

namespace quill::cli {

// How a source file writes its lines, so that an edit from the command line
// gives back a file that differs only where the edit went in.
struct SourceLayout {
  // The line end the file uses throughout; CR LF, as the program writes, for
  // a file that mixes them or has none.
  std::string_view lineEnd = "\r\n";
  // Whether the last line is followed by a line end.
  bool endsWithLineEnd = false;
  // Whether the file starts with the UTF-8 byte order mark.
  bool hasByteOrderMark = false;
};

// The layout of a file's bytes.
SourceLayout DetectSourceLayout(std::string_view bytes);

// Every line, the editor's settings block included, in the layout.
std::string SourceBytesInLayout(const LineList& lines, const SourceLayout& layout);

// The line before which "the end" of the code lies: the first line of the
// PureBasic editor's settings block, or one past the last line when there is
// none. The block begins at the settings marker, or at the "; IDE Options = "
// line that the editor writes at its top (right above the marker, or above
// comment lines only at the very end), because the editor takes everything
// after that line for its settings.
std::size_t EndOfCodeLine(const LineList& lines);

}  // namespace quill::cli
