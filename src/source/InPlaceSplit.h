#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/LineList.h"
#include "source/LineEnds.h"

namespace quill {

// The lines of bytes split in place: their spans, counted from the bytes'
// start, and the long ones (LineList::AssignSpans).
struct SplitLines {
  LineSpans spans;
  std::vector<LongLine> longLines;
};

// Cuts `bytes` into lines by the reading rules of LoadSource (LineSplitter's,
// the reference) and moves them together in place so that one CR stands
// between two lines: the line ends are the reading rules' to know, and a
// procedure's code is then a view of its lines. Returns where the lines lie
// in `bytes`, which is cut to what they take; `ends`, when given, gets every
// line's own end, as LineEnds::Of gives them for the original bytes.
// Large inputs are cut in parts side by side, as many as the processor and
// the size make worth it.
SplitLines SplitInPlace(std::string& bytes, LineEnds* ends);
// The same in `parts` parts (some empty where the bytes have few lines), with the
// same result whatever their number.
SplitLines SplitInPlaceInParts(std::string& bytes, LineEnds* ends, std::size_t parts);

}  // namespace quill
