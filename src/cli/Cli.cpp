/*
 * Turns a command line into one command's run and an exit code. RunCli wraps RunCommandLine, which
 * answers help and version itself, finds the command by name, parses its options and calls its run
 * function with an Invocation. The wrapper adds what concerns the whole run: it checks that
 * standard output took everything, and for a run by the IDE it shows failures in a window. The
 * printing functions build usage and help from the command table, so a new command or option
 * appears there without further work.
 */
#include "cli/Cli.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>

#include "cli/Commands.h"
#include "platform/IdeToolRun.h"
#include "platform/IdeToolsFile.h"
#include "platform/Paths.h"
#include "platform/ProgramDir.h"
#include "source/Syntax.h"

namespace quill::cli {
namespace {

// The column where an option's help text starts, counted in characters from the line's beginning.
constexpr std::size_t kOptionColumn = 26;

bool IsHelpOption(std::string_view word) {
  return word == "--help" || word == "-h";
}

// The result points into what AllCommands returns, which must therefore outlive the run. Names
// must match exactly; an unknown one gives null.
const Command* FindCommand(std::string_view name) {
  for (const Command& command : AllCommands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// Each line of the text, indented by `indent` spaces; `firstIndent` for the
// first line, which may continue a line already begun.
void PrintIndented(std::ostream& stream, std::string_view text, std::size_t firstIndent,
                   std::size_t indent) {
  std::size_t from = 0;
  std::size_t pad = firstIndent;
  // With <= an empty text still prints one line, and a text ending in a line break prints a last
  // line of padding only. For "ab\ncd" (size 5) `from` goes 0, 3, 6: the missing second break is
  // cut to 5 by min, and 6 ends the loop.
  while (from <= text.size()) {
    const auto end = std::min(text.find('\n', from), text.size());
    stream << std::string(pad, ' ') << text.substr(from, end - from) << '\n';
    from = end + 1;
    pad = indent;
  }
}

void PrintOption(std::ostream& stream, const OptionRule& option) {
  std::string label = "  ";
  // Four blanks stand in for a short name such as "-h, ", so that the long names line up.
  label += option.shortName.empty() ? "    " : std::string(option.shortName) + ", ";
  label += option.name;
  if (!option.valueName.empty()) label += " " + std::string(option.valueName);
  stream << label;
  // The extra 1 keeps at least one blank before the help. A label of 25 characters stays on the
  // line with one blank after it; one of 26 puts its help on the next line.
  if (label.size() + 1 > kOptionColumn) {
    stream << '\n';
    PrintIndented(stream, option.help, kOptionColumn, kOptionColumn);
  } else {
    PrintIndented(stream, option.help, kOptionColumn - label.size(), kOptionColumn);
  }
}

void PrintCommandSynopsis(std::ostream& stream, const Command& command) {
  stream << "Aufruf: quillstash-cli " << command.synopsis << '\n';
}

}  // namespace

void PrintUsage(std::ostream& stream) {
  stream << "Aufruf: quillstash-cli BEFEHL [ARGUMENT...]\n"
            "       quillstash-cli BEFEHL --help\n"
            "       quillstash-cli --help | --version\n"
            "\n"
            "Befehle:\n";
  for (const Command& command : AllCommands()) {
    stream << "  " << command.synopsis << '\n';
    PrintIndented(stream, command.summary, 6, 6);
  }
  stream << "\n"
            "NAME|#NUMMER wählt eine Prozedur nach ihrem Namen oder nach ihrer Nummer,\n"
            "wie list sie zeigt (ab 1). Doppelte Namen werden beim Lesen einer Liste\n"
            "eindeutig gemacht, wie das Programm sie zeigt.\n"
            "Relative Pfade gelten vom aktuellen Verzeichnis aus.\n"
            "Rückgabewert: 0 bei Erfolg, 1 wenn die Arbeit misslang (eine Datei nicht\n"
            "lesbar oder ungültig, nichts gefunden), 2 bei einem falschen Aufruf.\n";
}

void PrintCommandHelp(std::ostream& stream, const Command& command) {
  PrintCommandSynopsis(stream, command);
  stream << '\n';
  PrintIndented(stream, command.summary, 0, 0);
  if (command.options.empty()) return;
  stream << "\nOptionen:\n";
  for (const OptionRule& option : command.options) PrintOption(stream, option);
}

// Returns the exit code so that a command can report and leave in one statement, `return
// UsageError(...)`.
int UsageError(const Invocation& call, std::string_view message) {
  call.err << message << "\n\n";
  PrintCommandSynopsis(call.err, call.command);
  call.err << "Mehr dazu: quillstash-cli " << call.command.name << " --help\n";
  return kExitUsage;
}

std::string CurrentWorkingFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  // Must come before back(), which is undefined on an empty string. An empty result tells the
  // caller that the folder could not be found out.
  if (error || folder.empty()) return {};
  // A root folder already ends in a separator; others get one, so that a relative name can be
  // appended directly.
  if (!IsFolderSeparator(folder.back())) folder += kFolderSeparator;
  return folder;
}

ProgramPlaces FindProgramPlaces() {
  return {ExecutableFolder(), DetermineProgramDir(), DefaultIdeToolsFile()};
}

// Line breaks at the end are dropped, as they would only add blank lines to the window. The
// desktop program is looked for in the folder of this executable.
void ShowFailureThroughDesktopProgram(std::string_view messages) {
  std::string text(messages);
  while (text.ends_with('\n')) text.pop_back();
  ShowThroughDesktopProgram(ExecutableFolder() + "quillstash" + QUILLSTASH_EXECUTABLE_SUFFIX,
                            "Quillstash", text);
}

namespace {

// Writes the program's own text, as `print` makes it, to `out`.
template <typename Print>
void PrintOwnText(const CliEnvironment& environment, Print&& print) {
  // Collected as a whole first, because ownTextOnOut converts a complete string. What a command
  // itself writes to `out` does not pass through here.
  std::ostringstream text;
  print(text);
  if (environment.ownTextOnOut) {
    environment.out << environment.ownTextOnOut(text.str());
  } else {
    environment.out << text.str();
  }
}

int RunCommandLine(int argc, char** argv, const CliEnvironment& environment) {
  std::ostream& out = environment.out;
  std::ostream& err = environment.err;
  // Guards the read of argv[1] below. Usage goes to `err` here, since a call without a command is
  // an error, while --help puts the same text on `out`.
  if (argc < 2) {
    PrintUsage(err);
    return kExitUsage;
  }
  const std::string_view name = argv[1];
  if (IsHelpOption(name)) {
    PrintOwnText(environment, [](std::ostream& text) { PrintUsage(text); });
    return kExitSuccess;
  }
  if (name == "--version") {
    out << "quillstash-cli " << ProgramVersion() << '\n';
    return kExitSuccess;
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    err << "Unbekannter Befehl \"" << name << "\".\n\n";
    PrintUsage(err);
    return kExitUsage;
  }

  CommandArguments args;
  std::string error;
  const Arguments words(argv + 2, argv + argc);
  // Built before the parsing because UsageError needs it. `args` is still empty here and is filled
  // by ParseCommandArguments, so this depends on Invocation referring to it and not copying it.
  const Invocation call{*command,
                        args,
                        environment.in,
                        out,
                        err,
                        environment.workingFolder,
                        environment.places,
                        environment.runByIde};
  switch (ParseCommandArguments(words, command->options, args, error)) {
    case ParseOutcome::HelpWanted:
      PrintOwnText(environment,
                   [command](std::ostream& text) { PrintCommandHelp(text, *command); });
      return kExitSuccess;
    case ParseOutcome::UsageError:
      return UsageError(call, error);
    case ParseOutcome::Ready:
      break;
  }
  // Checked once for all commands, before run, so that a command which takes --syntax can count on
  // a value that ParseSyntax accepts.
  if (args.Has("--syntax") && !ParseSyntax(args.Value("--syntax"))) {
    return UsageError(call, "--syntax verlangt strict oder purebasic.");
  }
  return command->run(call);
}

}  // namespace

int RunCli(int argc, char** argv, const CliEnvironment& environment) {
  if (environment.runByIde && environment.showFailure) {
    // The IDE runs its tools without a console and reads nothing they write:
    // a failure the person never sees would look as if the tool did nothing.
    std::ostringstream messages;
    // The last member, showFailure, is left empty, which makes the condition above false in the
    // inner call: the recursion is one level deep. `out` stays the real stream, so the inner
    // call's check of the output still works and its message lands in `messages` too.
    CliEnvironment capturing{environment.in,
                             environment.out,
                             messages,
                             environment.workingFolder,
                             environment.places,
                             environment.ownTextOnOut,
                             environment.runByIde,
                             {}};
    const int status = RunCli(argc, argv, capturing);
    environment.err << messages.str();
    // Text that accompanies a success, such as a hint, goes to `err` only and opens no window.
    if (status != kExitSuccess && !messages.str().empty()) environment.showFailure(messages.str());
    return status;
  }
  std::ostream& out = environment.out;
  std::ostream& err = environment.err;
  const int status = RunCommandLine(argc, argv, environment);
  // A full disk or a closed pipe behind standard output would otherwise leave
  // a cut-off export that looks complete to the script that asked for it.
  out.flush();
  // A stream keeps its error state, so this one test after the flush also catches a write that
  // failed much earlier in the run.
  if (out) return status;
  err << "Die Ausgabe kann nicht geschrieben werden; sie ist unvollständig.\n";
  // Only a success is turned into a failure; a code that already reports an error, such as
  // kExitUsage, is kept.
  return status == kExitSuccess ? kExitFailure : status;
}

}  // namespace quill::cli
