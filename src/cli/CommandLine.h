#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quill::cli {

// The words after the subcommand's name, as the shell split them.
using Arguments = std::vector<std::string_view>;

// One option a subcommand understands. An option with a value name takes the
// next word (or the text after "=") as its value; one without is a switch.
struct OptionRule {
  std::string_view name;       // the long form, "--json"
  std::string_view shortName;  // "-i", or "" when there is none
  std::string_view valueName;  // "DATEI" for an option with a value, "" for a switch
  std::string_view help;
};

// A subcommand's words sorted into options and operands.
struct CommandArguments {
  Arguments operands;
  // Each option given, by its long name, in order; a switch has the value "".
  std::vector<std::pair<std::string_view, std::string_view>> options;

  bool Has(std::string_view option) const;
  // The value of the last occurrence; "" when the option was not given.
  std::string_view Value(std::string_view option) const;
};

enum class ParseOutcome { Ready, HelpWanted, UsageError };

// Sorts `words` by `rules`. Options may stand before, between or after the
// operands; "--" ends them, and "-" alone is an operand. "--help" or "-h"
// anywhere before "--" asks for help. On a usage error `error` holds the
// German sentence to show.
ParseOutcome ParseCommandArguments(const Arguments& words, std::span<const OptionRule> rules,
                                   CommandArguments& parsed, std::string& error);

}  // namespace quill::cli
