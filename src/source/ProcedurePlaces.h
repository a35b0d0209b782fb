#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "library/ProcedureRecord.h"
#include "source/SourceLines.h"

namespace quill {

// Where procedures stand in a source, for the commands that take a line from
// the PureBasic IDE's cursor. `procedures` are the scanner's records of
// `lines`, in source order; lines count from 1.

// The index of the procedure whose lines hold `line`, if one does. The
// editor's settings block belongs to no procedure, not even to one left open
// at the end of the source.
std::optional<std::size_t> ProcedureHoldingLine(const LineList& lines,
                                                const ProcedureList& procedures, std::size_t line);

// The line before which a procedure goes when the cursor stands on `line`:
// before the procedure holding it (and before the comment lines directly above
// that procedure, which belong to it), at the line itself between procedures,
// and never later than the editor's settings block.
std::size_t InsertionLineAtCursor(const LineList& lines, const ProcedureList& procedures,
                                  std::size_t line);

// The comment lines (";" after any indentation) directly above line
// `startLine`, without their ";" and one space after it, joined by CR LF as a
// description holds its lines; "" when there are none.
std::string DescriptionFromComments(const LineList& lines, std::size_t startLine);

}  // namespace quill
