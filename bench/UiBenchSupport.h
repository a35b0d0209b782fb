#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Session.h"
#include "ui/UiContext.h"
#include "ui/scripted/ScriptedToolkit.h"

namespace quill::bench {

// A session on the scripted toolkit with the main window open, as the user
// actions find it. A script error (a prompt nobody answers) is kept, not fatal.
struct ScriptedProgram {
  ScriptedProgram();

  // The errors of the scripted toolkit so far, "" when there were none.
  std::string FirstScriptError() const;

  ScriptedToolkit toolkit;
  Session session;
  UiContext ui;
};

}  // namespace quill::bench
