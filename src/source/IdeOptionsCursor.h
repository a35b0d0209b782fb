#pragma once

#include <cstddef>
#include <string>

#include "source/LineEnds.h"
#include "source/SourceLines.h"

namespace quill {

// Keeps the PureBasic IDE's view of a source in step with lines put into it.
// The IDE writes its options block at the end of a source, or of the temp file
// it hands a tool (SourceManagement.pb, SaveProjectSettings), and reads it back
// when it loads the file: "; CursorPosition = " is the cursor's line counted
// from 0 (absent for the first line), "; FirstLine = " the first line shown and
// "; Markers = " the marked lines, both counted from 1, and "; Folding = " one
// state per fold point in order, which no longer fits once a procedure went in.
//
// After `count` lines went in before line `before` (counted from 1, in the
// text as it was), this moves the cursor down when they lie at or before its
// line, FirstLine when they lie before it, and every marker at or after them,
// and takes the Folding line out, so that the IDE shows the text unfolded
// rather than folding the wrong blocks. CursorColumn, in bytes of the cursor's
// own line, stays. `bytes` without an options block stay as they are.
void KeepIdeViewAfterInsert(std::string& bytes, std::size_t before, std::size_t count);

// The same for a source held as lines with their ends, as the desktop
// program holds the IDE's temp file while it runs: its writes then give the
// block back as the bytes above would have it.
void KeepIdeViewAfterInsert(LineList& lines, LineEnds& ends, std::size_t before, std::size_t count);

}  // namespace quill
