// The man page and the bash completion name every subcommand and option of
// the command table, so that neither falls behind when a command changes.

#include <gtest/gtest.h>

#include <string>

#include "cli/Commands.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

// The text as roff writes it: a hyphen of an option is "\-".
std::string InRoff(std::string_view text) {
  std::string roff;
  for (const char c : text) {
    if (c == '-') roff += '\\';
    roff += c;
  }
  return roff;
}

// The options the completion offers after `command`: its line of the case in
// _quillstash_cli_options.
std::string CompletedOptions(const std::string& completion, std::string_view command) {
  const auto at = completion.find("    " + std::string(command) + ") echo \"");
  if (at == std::string::npos) return {};
  return completion.substr(at, completion.find('\n', at) - at);
}

TEST(DocumentationTest, ManPageAndCompletionKnowEveryCommandAndOption) {
  const std::string source = QUILLSTASH_SOURCE_DIR;
  const std::string man = test::ReadFileBytes(source + "/docs/man/quillstash-cli.1");
  const std::string completion =
      test::ReadFileBytes(source + "/data/quillstash-cli.bash-completion");
  const auto commandsAt = completion.find("local commands=\"");
  ASSERT_NE(commandsAt, std::string::npos);
  const auto listAt = commandsAt + 16;
  std::string commands =
      " " + completion.substr(listAt, completion.find('"', listAt) - listAt) + " ";
  for (char& c : commands) {
    if (c == '\n') c = ' ';
  }

  for (const cli::Command& command : cli::AllCommands()) {
    const std::string name(command.name);
    EXPECT_NE(man.find(".BR " + InRoff(name) + " "), std::string::npos) << name;
    EXPECT_NE(commands.find(" " + name + " "), std::string::npos) << name;
    const std::string offered = CompletedOptions(completion, name);
    EXPECT_NE(offered, "") << name << " has no options line";
    for (const cli::OptionRule& option : command.options) {
      EXPECT_NE(man.find(InRoff(option.name)), std::string::npos) << name << " " << option.name;
      EXPECT_NE(offered.find(std::string(option.name)), std::string::npos)
          << name << " " << option.name;
      if (!option.shortName.empty()) {
        EXPECT_NE(offered.find(" " + std::string(option.shortName)), std::string::npos)
            << name << " " << option.shortName;
      }
    }
  }
}

}  // namespace
}  // namespace quill
