#include "platform/ToolLaunch.h"

namespace quill {

std::string_view ArgumentsAfterProgramName(std::string_view commandLine) {
  std::size_t at = 0;
  if (commandLine.starts_with('"')) {
    const std::size_t closing = commandLine.find('"', 1);
    at = closing == std::string_view::npos ? commandLine.size() : closing + 1;
  } else {
    at = commandLine.find_first_of(" \t");
    if (at == std::string_view::npos) at = commandLine.size();
  }
  while (at < commandLine.size() && (commandLine[at] == ' ' || commandLine[at] == '\t')) ++at;
  return commandLine.substr(at);
}

std::string CommandLineFor(std::string_view program, std::string_view arguments) {
  std::string line = "\"" + std::string(program) + "\"";
  if (!arguments.empty()) line += " " + std::string(arguments);
  return line;
}

}  // namespace quill
