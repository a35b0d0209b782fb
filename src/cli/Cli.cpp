#include "cli/Cli.h"

#include <algorithm>
#include <array>

#include "cli/Commands.h"

namespace quill::cli {
namespace {

constexpr std::array kCommands{
    Command{"scan", "scan DATEI...",
            "Listet die Prozeduren jeder PureBasic-Quelldatei auf, eine Zeile je Prozedur:\n"
            "Datei, Startzeile, Zeilenzahl, Name und Parameter, durch Tabulatoren getrennt.",
            RunScanCommand},
};

bool IsHelpOption(std::string_view word) {
  return word == "--help" || word == "-h";
}

const Command* FindCommand(std::string_view name) {
  for (const Command& command : AllCommands()) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// The summary's lines, each indented under the synopsis.
void PrintIndented(std::ostream& stream, std::string_view text) {
  std::size_t from = 0;
  while (from <= text.size()) {
    const auto end = std::min(text.find('\n', from), text.size());
    stream << "      " << text.substr(from, end - from) << '\n';
    from = end + 1;
  }
}

}  // namespace

std::span<const Command> AllCommands() {
  return kCommands;
}

void PrintUsage(std::ostream& stream) {
  stream << "Aufruf: quillstash-cli BEFEHL [ARGUMENT...]\n"
            "       quillstash-cli --help\n"
            "\n"
            "Befehle:\n";
  for (const Command& command : AllCommands()) {
    stream << "  " << command.synopsis << '\n';
    PrintIndented(stream, command.summary);
  }
  stream << "\n"
            "Relative Pfade gelten vom aktuellen Verzeichnis aus.\n"
            "Rückgabewert: 0 bei Erfolg, 1 wenn eine Datei nicht gelesen oder nicht\n"
            "vollständig eingelesen werden konnte, 2 bei einem falschen Aufruf.\n";
}

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  if (argc < 2) {
    PrintUsage(err);
    return kExitUsage;
  }
  const std::string_view name = argv[1];
  if (IsHelpOption(name)) {
    PrintUsage(out);
    return kExitSuccess;
  }
  const Command* command = FindCommand(name);
  if (command == nullptr) {
    err << "Unbekannter Befehl \"" << name << "\".\n\n";
    PrintUsage(err);
    return kExitUsage;
  }
  const Arguments args(argv + 2, argv + argc);
  return command->run(args, out, err);
}

}  // namespace quill::cli
