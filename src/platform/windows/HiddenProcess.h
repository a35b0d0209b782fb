#pragma once

#include <string>
#include <string_view>

namespace quill {

// How a program started without a window ended.
struct HiddenRun {
  bool started = false;
  unsigned long exitCode = 0;
  // Everything it wrote to standard error, as bytes.
  std::string standardError;
};

// Starts the raw command line `commandLine` (UTF-8 or Windows-1252 bytes, as
// our texts are) with CREATE_NO_WINDOW, so that a console program gets no
// console window even when its parent, a GUI program, has none to share; its
// standard input and output go nowhere, its standard error is read whole.
// Waits until it ends.
HiddenRun RunWithoutWindow(std::string_view commandLine);

}  // namespace quill
