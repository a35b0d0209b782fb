#include <filesystem>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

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

// The lines and records of the last file scanned. The process ends right after
// it, and handing millions of lines back to the heap one by one would take a
// quarter of the time a large scan takes; they are left for the operating
// system to take back at exit. Held through a pointer that is never deleted,
// so they stay reachable and leak checkers do not report them.
void KeepUntilExit(Session& session) {
  struct Kept {
    LineList lines;
    ProcedureList records;
  };
  static auto* const kept = new std::vector<Kept>();
  kept->push_back({std::move(session.SourceLines), std::move(session.SourceProcedures)});
}

// Loads and scans one file; false when it could not be opened or the scan
// stopped at an unclosed procedure (the procedures above it are still printed).
bool ScanFile(std::string_view file, const std::string& workingFolder, StreamDialogs& dialogs,
              BufferedOutput& output, std::ostream& err, bool isLastFile) {
  Session session(dialogs);
  session.ProgramDir = workingFolder;
  if (LoadSource(session, file) == 0) {
    err << "Die Datei \"" << file << "\" kann nicht geöffnet werden.\n";
    return false;
  }
  const bool complete = ScanProcedures(session, kScanIntoSource);
  PrintProcedures(output, file, session.SourceProcedures);
  if (isLastFile) KeepUntilExit(session);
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
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Messages about this file must not overtake the lines of the one before.
    output.Flush();
    const bool isLastFile = i + 1 == files.size();
    if (!ScanFile(files[i], workingFolder, dialogs, output, err, isLastFile)) {
      status = kExitFailure;
    }
  }
  output.Flush();
  return status;
}

}  // namespace quill::cli
