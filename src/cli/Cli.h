#pragma once

#include <ostream>

namespace quill::cli {

// The command-line program: data to `out`, messages to `err`. Returns the
// exit status (0 success, 1 the work failed, 2 a usage error).
int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace quill::cli
