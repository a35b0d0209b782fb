#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The first argument of a raw Windows command line: words are cut at runs of
// spaces; a word that begins with a double quote runs to the next one (or the
// end) and loses its quotes; the first word is the program itself.
std::string CommandLineArgument(std::string_view commandLine);

// Every word of a raw Windows command line by the same rules, the program
// first: for the calls that take more than the one argument (--pick).
std::vector<std::string> CommandLineWords(std::string_view commandLine);

// The first argument as the shell split it (argv[1]), "" when there is none.
std::string FirstArgument(int argc, const char* const* argv);

}  // namespace quill
