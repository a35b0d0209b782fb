#pragma once

#include <string_view>

namespace quill {

// The line end of the platform the program runs on, for text that leaves the
// program as lines: "\n", or "\r\n" on Windows.
extern const std::string_view kPlatformLineEnd;

// Makes standard output pass bytes through unchanged (Windows would otherwise
// turn every LF into CR LF); line ends are chosen where the output is built.
void UseBinaryStandardOutput();

}  // namespace quill
