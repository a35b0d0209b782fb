#pragma once

#include "ui/Toolkit.h"

namespace quill {

// The desktop program on a given toolkit backend: determines the program's
// folder, then runs start-up, the main window's event loop and shutdown.
// Returns the process's exit code; after a run of the program it ends the
// process itself once shutdown has written everything. Each backend's main()
// is only this call.
// `quillstash --message TITLE TEXT` only shows TEXT under TITLE in one error
// message box and ends, for quillstash-cli run by the PureBasic IDE, which
// shows nothing its tools write.
int RunDesktopProgram(Toolkit& toolkit, int argc, const char* const* argv);

// That message box; false when the words are no --message call.
bool ShowMessageOfTheCommandLine(Dialogs& dialogs, int argc, const char* const* argv);

}  // namespace quill
