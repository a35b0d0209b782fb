#include "ui/DesktopProgram.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/Session.h"
#include "app/Startup.h"
#include "platform/FileSize.h"
#include "platform/FileSystem.h"
#include "platform/IdeToolRun.h"
#include "platform/Paths.h"
#include "platform/ProgramArguments.h"
#include "platform/ProgramDir.h"
#include "ui/MainUserInterface.h"
#include "ui/Picker.h"

namespace quill {

namespace {

// The path of the source file as the command line names it. The Windows
// program's main() has already cut it from the raw command line with
// CommandLineArgument, so that quoted paths with spaces arrive whole. A
// relative path is the user's shell's: it names a file in the folder the
// program was started from, never one below ProgramDir.
std::string SourceArgument(int argc, const char* const* argv) {
  return ResolvePath(WorkingFolder(), FirstArgument(argc, argv));
}

}  // namespace

bool ShowMessageOfTheCommandLine(Dialogs& dialogs, int argc, const char* const* argv) {
  if (argc != 4 || std::string_view(argv[1]) != "--message") return false;
  dialogs.MessageBox(argv[2], argv[3], Buttons::Ok, Icon::Error);
  return true;
}

int RunDesktopProgram(Toolkit& toolkit, int argc, const char* const* argv) {
  if (ShowMessageOfTheCommandLine(toolkit, argc, argv)) return 0;
  std::string pickError;
  if (const std::optional<PickRequest> pick = PickOfTheCommandLine(argc, argv, pickError)) {
    if (!pickError.empty()) {
      toolkit.MessageBox("Quillstash", pickError, Buttons::Ok, Icon::Error);
      return 2;
    }
    Session session(toolkit, RealFiles());
    session.ProgramDir = DetermineProgramDir();
    session.RunByIde = IsRunByPureBasicIde();
    return RunPicker(session, toolkit, *pick);
  }
  Session session(toolkit, RealFiles());
  session.ProgramDir = DetermineProgramDir();
  session.RunByIde = IsRunByPureBasicIde();
  MainUserInterface ui(session, toolkit);
  const int status = RunQuillstash(session, SourceArgument(argc, argv), ui);
  // Every file is written and synced and every window closed: the run's
  // memory (a large source is millions of lines) goes back to the system with
  // the process, rather than block by block first.
  std::fflush(nullptr);
  std::_Exit(status);
}

}  // namespace quill
