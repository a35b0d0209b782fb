/*
 * Opens the main window on a scripted toolkit whose callback does nothing, and gives the first
 * script error or an empty string.
 */
#include "UiBenchSupport.h"

#include "BenchSupport.h"
#include "ui/MainWindow.h"

namespace quill::bench {

ScriptedProgram::ScriptedProgram()
    : toolkit([](const std::string&) {}), session(toolkit), ui{session, toolkit} {
  session.ProgramDir = Scratch().Dir();
  OpenMainWindow(ui);
}

std::string ScriptedProgram::FirstScriptError() const {
  return toolkit.ScriptErrors().empty() ? std::string() : toolkit.ScriptErrors().front();
}

}  // namespace quill::bench
