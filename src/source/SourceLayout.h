#pragma once

// What a PureBasic source looks like around its code: the editor's settings
// block at its end, in each form the PureBasic IDE writes it, and where the
// Parts' writing rule cuts the file. Lines are SourceLines (1-based in the
// names below, 0-based as indices).

#include <cstddef>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "source/SourceLines.h"

namespace quill {

// The 19 bytes at the very start of a line that open the settings block of
// older PureBasic editors; the program's own writes stop there, but only where
// the line does open such a block (IsCutLine).
inline constexpr std::string_view kSettingsMarker = "; ExecutableFormat=";
// The line that opens the settings block of today's editor (PureBasic
// IDE, SourceManagement.pb: the block after the code starts with
// "; IDE Options = " and holds only comment lines).
inline constexpr std::string_view kIdeOptionsLine = "; IDE Options = ";

// The 0-based line as the line tests read it: line 1 past a byte order mark.
std::string_view LineText(const LineList& lines, std::size_t index);

// Whether the program's own writes stop at line `index` (0-based): this line
// and all after it are left out. The one place that says where that cut lies:
// a marker line from which every line to the end is a comment or empty (the
// settings block the marker opens). A marker followed by code is a line like
// any other: a cut there would take the code with it.
bool IsCutLine(const LineList& lines, std::size_t index);

// How many lines, from the first, a write by the Parts' rule writes: those
// before the first cut line.
std::size_t WrittenLineCount(const LineList& lines);

// Whether a procedure's Code (lines joined by CR) holds a line at which a
// later write by the Parts' rule would cut the source it is put into.
bool HoldsCutLine(std::string_view code);

// The line (1-based) before which "the end" of the code lies, where a block
// goes so that the editor's settings stay behind it: the first line of the
// settings block, or one past the last line when there is none. The block
// begins at the first cut line, or at the "; IDE Options = " line that the
// editor writes at its top (right above the cut line, or above comment and
// empty lines only at the very end), since the editor takes everything after
// that line for its settings.
std::size_t EndOfCodeLine(const LineList& lines);

}  // namespace quill
