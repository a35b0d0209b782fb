#pragma once

#include <string_view>

#include "app/Session.h"
#include "app/UserInterface.h"

namespace quill {

// Runs the whole program: settings, the choice of the source file, loading,
// the main window and its event loop, and the three writes at shutdown.
// session.ProgramDir must be set. Returns the process's exit code.
int RunQuillstash(Session& session, std::string_view argument, UserInterface& ui);

}  // namespace quill
