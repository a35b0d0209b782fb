#pragma once

#include <functional>
#include <istream>
#include <ostream>
#include <span>
#include <string_view>

#include "cli/Cli.h"
#include "cli/CommandLine.h"

namespace quill::cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct Command;

// What a subcommand runs with: its table entry, its sorted words, the standard
// streams (data to `out`, messages to `err`) and the folder relative paths
// start from.
struct Invocation {
  const Command& command;
  const CommandArguments& args;
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  std::string_view workingFolder;
  const std::function<ProgramPlaces()>& places;
  // Run by the PureBasic IDE as a tool (CliEnvironment::runByIde).
  bool runByIde = false;
};

// One subcommand of quillstash-cli: its name on the command line, the lines the
// usage texts show for it, the options it understands, and the function that
// runs it and returns the exit status.
struct Command {
  std::string_view name;
  std::string_view synopsis;
  std::string_view summary;
  std::span<const OptionRule> options;
  int (*run)(const Invocation& call);
};

// Every subcommand, in the order the usage text lists them.
std::span<const Command> AllCommands();

// The usage text of the whole program.
void PrintUsage(std::ostream& stream);
// The help text of one subcommand: synopsis, summary and options.
void PrintCommandHelp(std::ostream& stream, const Command& command);
// Shows `message` and the subcommand's synopsis on the error stream; returns
// kExitUsage.
int UsageError(const Invocation& call, std::string_view message);

// The project's version, as the build set it.
std::string_view ProgramVersion();

int RunScanCommand(const Invocation& call);
int RunListCommand(const Invocation& call);
int RunShowCommand(const Invocation& call);
int RunSearchCommand(const Invocation& call);
int RunImportCommand(const Invocation& call);
int RunMergeCommand(const Invocation& call);
int RunRemoveCommand(const Invocation& call);
int RunDescribeCommand(const Invocation& call);
int RunInsertCommand(const Invocation& call);
int RunExportCommand(const Invocation& call);
int RunImportTemplatesCommand(const Invocation& call);
int RunAddCommand(const Invocation& call);
int RunIdeToolsCommand(const Invocation& call);

}  // namespace quill::cli
