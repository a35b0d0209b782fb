#pragma once

#include <ostream>
#include <span>
#include <string_view>
#include <vector>

namespace quill::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// The words after the subcommand's name, as the shell split them.
using Arguments = std::vector<std::string_view>;

// One subcommand of quillstash-cli: its name on the command line, the lines the
// usage text shows for it, and the function that runs it. `run` writes data to
// `out`, messages to `err`, and returns the exit status.
struct Command {
  std::string_view name;
  std::string_view synopsis;
  std::string_view summary;
  int (*run)(const Arguments& args, std::ostream& out, std::ostream& err);
};

// Every subcommand, in the order the usage text lists them.
std::span<const Command> AllCommands();

// The usage text of the whole program.
void PrintUsage(std::ostream& stream);

// quillstash-cli scan FILE...: one tab-separated line per procedure.
int RunScanCommand(const Arguments& args, std::ostream& out, std::ostream& err);

}  // namespace quill::cli
