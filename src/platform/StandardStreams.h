#pragma once

#include <string>
#include <string_view>

namespace quill {

// The line end of the platform the program runs on, for text that leaves the
// program as lines: "\n", or "\r\n" on Windows.
extern const std::string_view kPlatformLineEnd;

// Makes standard output and standard error pass bytes through unchanged, with
// the line ends chosen where the output is built. On Windows every line then
// ends in CR LF (a lone LF becomes CR LF), and a console is written as wide
// text: each valid UTF-8 sequence as its character, every other byte as its
// Windows-1252 one; redirected to a file or a pipe, the bytes go as they are,
// but for standard error's messages, whose UTF-8 texts are written in
// Windows-1252, the system's code page.
void UseBinaryStandardOutput();

// The program's own text (UTF-8 in our sources, such as its help) as it goes to
// standard output: unchanged, but on Windows with standard output redirected,
// in Windows-1252 as standard error's messages are, so that a file of the help
// reads right in the system's code page. Call after UseBinaryStandardOutput.
std::string OwnTextForStandardOutput(std::string_view text);

}  // namespace quill
