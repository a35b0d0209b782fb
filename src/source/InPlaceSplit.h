#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "source/LineEnds.h"

namespace quill {

// Cuts `bytes` into lines by the reading rules of LoadSource (LineSplitter's,
// the reference) and moves them together in place so that one CR stands
// between two lines: the line ends are the reading rules' to know, and a
// procedure's code is then a view of its lines. Returns the lines as views
// into `bytes`, which is cut to what they take; `ends`, when given, gets
// every line's own end, as LineEnds::Of gives them for the original bytes.
std::vector<std::string_view> SplitInPlace(std::string& bytes, LineEnds* ends);

}  // namespace quill
