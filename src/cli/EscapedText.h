#pragma once

#include <string>
#include <string_view>

namespace quill::cli {

// The tab-separated and plain outputs show texts from files that anyone may
// have written. So that one record stays one line, and no byte reaches the
// terminal as a control sequence, control characters are shown escaped
// (docs/cli-text.md):
//
//   tab: \t   line feed: \n   carriage return: \r   backslash: two backslashes
//   any other byte below 0x20, and 0x7F: \xHH (two upper-case hex digits)
//
// EscapedField does this for a field of a tab-separated record (a file name, a
// name, parameters), so that splitting at tabs and unescaping gives the text
// back. EscapedLine is for a line of code or of a description, which is shown
// as it reads: its tabs and backslashes stay, every other control character is
// escaped as above.
//
// Both return `text` itself when nothing needs escaping, otherwise the escaped
// text, built in `scratch`.
std::string_view EscapedField(std::string_view text, std::string& scratch);
std::string_view EscapedLine(std::string_view text, std::string& scratch);

}  // namespace quill::cli
