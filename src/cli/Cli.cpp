#include "cli/Cli.h"

namespace quill::cli {

int RunCli(int argc, char** argv, std::ostream& out, std::ostream& err) {
  (void)argc;
  (void)argv;
  (void)out;
  err << "Aufruf: quillstash-cli scan DATEI...\n";
  return 2;
}

}  // namespace quill::cli
