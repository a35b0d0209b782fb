#pragma once

#include <istream>
#include <ostream>
#include <string>

namespace quill::cli {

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
};

// The command-line program. Returns the exit status (0 success, 1 the work
// failed, 2 a usage error).
int RunCli(int argc, char** argv, const CliEnvironment& environment);

// The process's working folder as the system reports it, ending with the
// folder separator; "" when it cannot be read.
std::string CurrentWorkingFolder();

}  // namespace quill::cli
