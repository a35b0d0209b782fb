#include <iostream>

#include "cli/Cli.h"
#include "platform/IdeToolRun.h"
#include "platform/StandardStreams.h"

int main(int argc, char** argv) {
  quill::UseBinaryStandardOutput();
  return quill::cli::RunCli(
      argc, argv,
      {std::cin, std::cout, std::cerr, quill::cli::CurrentWorkingFolder(),
       quill::cli::FindProgramPlaces, quill::OwnTextForStandardOutput, quill::IsRunByPureBasicIde(),
       quill::cli::ShowFailureThroughDesktopProgram});
}
