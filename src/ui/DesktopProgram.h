#pragma once

#include "ui/Toolkit.h"

namespace quill {

// The desktop program on a given toolkit backend: determines the program's
// folder, then runs start-up, the main window's event loop and shutdown.
// Ends the process with its exit code once shutdown has written everything
// (it does not return). Each backend's main() is only this call.
[[noreturn]] int RunDesktopProgram(Toolkit& toolkit, int argc, const char* const* argv);

}  // namespace quill
