#include <filesystem>
#include <string>
#include <system_error>

#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/StreamDialogs.h"
#include "shell/Paths.h"
#include "shell/Session.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill::cli {
namespace {

// A shell user means a relative path from where they stand, so the working
// folder takes the place of the program's folder.
std::string WorkingFolder() {
  std::error_code error;
  std::string folder = std::filesystem::current_path(error).string();
  if (error || folder.empty()) return {};
  if (folder.back() != kFolderSeparator) folder += kFolderSeparator;
  return folder;
}

bool IsOption(std::string_view word) {
  return word.size() > 1 && word.front() == '-';
}

void PrintProcedures(BufferedOutput& output, std::string_view file, const ProcedureList& records) {
  for (const ProcedureRecord& record : records) {
    output << file << '\t' << std::int64_t{record.StartLine} << '\t'
           << std::int64_t{record.LineCount} << '\t' << record.Name << '\t' << record.Parameters
           << '\n';
  }
}

// Loads and scans one file; false when it could not be opened or the scan
// stopped at an unclosed procedure (the procedures above it are still printed).
bool ScanFile(std::string_view file, const std::string& workingFolder, StreamDialogs& dialogs,
              BufferedOutput& output, std::ostream& err) {
  Session session(dialogs);
  session.ProgramDir = workingFolder;
  if (LoadSource(session, file) == 0) {
    err << "Die Datei \"" << file << "\" kann nicht geöffnet werden.\n";
    return false;
  }
  const bool complete = ScanProcedures(session, kScanIntoSource);
  PrintProcedures(output, file, session.SourceProcedures);
  return complete;
}

}  // namespace

int RunScanCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
  Arguments files;
  bool optionsEnded = false;
  for (const std::string_view arg : args) {
    if (optionsEnded || !IsOption(arg)) {
      files.push_back(arg);
    } else if (arg == "--") {
      optionsEnded = true;
    } else if (arg == "--help" || arg == "-h") {
      PrintUsage(out);
      return kExitSuccess;
    } else {
      err << "Unbekannte Option \"" << arg << "\".\n\n";
      PrintUsage(err);
      return kExitUsage;
    }
  }
  if (files.empty()) {
    err << "Keine Datei angegeben.\n\n";
    PrintUsage(err);
    return kExitUsage;
  }

  const std::string workingFolder = WorkingFolder();
  StreamDialogs dialogs(err);
  BufferedOutput output(out);
  int status = kExitSuccess;
  for (const std::string_view file : files) {
    // Messages about this file must not overtake the lines of the one before.
    output.Flush();
    if (!ScanFile(file, workingFolder, dialogs, output, err)) status = kExitFailure;
  }
  output.Flush();
  return status;
}

}  // namespace quill::cli
