#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The lines of a record's text. Code joins its lines with CR and a description
// holds CR LF, so CR LF, CR and LF each end a line here. Every break counts:
// "a\r" is the two lines "a" and "", and "" is one empty line.
std::vector<std::string_view> SplitTextLines(std::string_view text);

// The text with each of its line breaks replaced by `lineEnd`.
std::string WithLineBreaks(std::string_view text, std::string_view lineEnd);

}  // namespace quill
