#pragma once

#include "ui/Toolkit.h"

namespace quill {

// The desktop program on a given toolkit backend: determines the program's
// folder, then runs start-up, the main window's event loop and shutdown.
// Returns the process's exit code. Each backend's main() is only this call.
int RunDesktopProgram(Toolkit& toolkit, int argc, const char* const* argv);

}  // namespace quill
