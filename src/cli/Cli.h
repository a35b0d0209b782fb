#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace quill::cli {

// Where the programs and the files of an installation are, for the commands
// that set Quillstash up in the PureBasic IDE.
struct ProgramPlaces {
  // The folder of quillstash-cli and quillstash, ending with the separator.
  std::string executableFolder;
  // The folder of the desktop program's settings (Quillstash.ini).
  std::string programDir;
  // The IDE's tools file; "" when not known.
  std::string ideToolsFile;
};

// What the program runs with besides its words: the standard streams (data to
// `out`, messages to `err`) and the folder the user stands in, from which
// relative paths start. Tests give their own, so that the program runs inside
// the test process.
struct CliEnvironment {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  // Ends with the folder separator; "" when the system could not tell it.
  std::string workingFolder;
  // Asked only by the commands that need them: finding them may create the
  // per-user folder.
  std::function<ProgramPlaces()> places;
  // The program's own texts (its help) as they go to `out`; unchanged when
  // empty. The executable passes the platform's rule for standard output.
  std::function<std::string(std::string_view)> ownTextOnOut;
  // Set when the PureBasic IDE runs the program as one of its tools (it sets
  // PB_TOOL_IDE): inserted text follows the IDE's encoding rule, and, as the
  // IDE shows nothing a tool writes, the messages of a failed command also go
  // to `showFailure` when there is one.
  bool runByIde = false;
  std::function<void(std::string_view)> showFailure;
};

// The command-line program. Returns the exit status (0 success, 1 the work
// failed, 2 a usage error).
int RunCli(int argc, char** argv, const CliEnvironment& environment);

// The process's working folder as the system reports it, ending with the
// folder separator; "" when it cannot be read.
std::string CurrentWorkingFolder();

// The places of this installation.
ProgramPlaces FindProgramPlaces();

// Shows a failed command's messages in the message box of the installation's
// desktop program (`quillstash --message`); without a display they stay on
// standard error alone, where they have gone already.
void ShowFailureThroughDesktopProgram(std::string_view messages);

}  // namespace quill::cli
