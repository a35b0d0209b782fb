#include <iostream>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include "cli/Cli.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // Data leaves the program byte for byte; line ends are chosen where the
  // output is built.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  return quill::cli::RunCli(argc, argv, std::cout, std::cerr);
}
