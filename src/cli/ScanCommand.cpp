#include <string>
#include <vector>

#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/JsonText.h"
#include "cli/TextLines.h"
#include "cli/Workspace.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill::cli {
namespace {

enum class ScanStatus { Complete, Unclosed, Unreadable };

std::string_view StatusName(ScanStatus status) {
  switch (status) {
    case ScanStatus::Complete:
      return "ok";
    case ScanStatus::Unclosed:
      return "unclosed";
    case ScanStatus::Unreadable:
      return "unreadable";
  }
  return "unreadable";
}

struct ScanOptions {
  bool json = false;
  bool code = false;
};

void PrintRows(BufferedOutput& output, std::string_view file, const ProcedureList& records,
               bool withCode) {
  for (const ProcedureRecord& record : records) {
    output << file << '\t' << std::int64_t{record.StartLine} << '\t'
           << std::int64_t{record.LineCount} << '\t' << record.Name << '\t' << record.Parameters
           << '\n';
    if (!withCode) continue;
    for (const std::string_view line : SplitTextLines(record.Code)) {
      output << '\t' << line << '\n';
    }
  }
}

// One file's entry of the "files" array.
std::string FileObject(std::string_view file, ScanStatus status, const ProcedureList& records,
                       bool withCode) {
  std::vector<std::string> items;
  items.reserve(records.Count());
  for (const ProcedureRecord& record : records) {
    JsonObjectLine item;
    item.Text("name", record.Name)
        .Text("parameters", record.Parameters)
        .Number("startLine", record.StartLine)
        .Number("lineCount", record.LineCount);
    if (withCode) item.Text("code", WithLineBreaks(record.Code, "\n"));
    items.push_back(item.Close());
  }
  std::string object = "{\n      \"file\": ";
  AppendJsonString(object, file);
  object += ",\n      \"status\": \"";
  object += StatusName(status);
  object += "\",\n      \"procedures\": ";
  object += JsonArrayOfLines(items, 8);
  object += "\n    }";
  return object;
}

// Loads and scans one file. The procedures above an unclosed one still count.
ScanStatus ScanFile(Workspace& workspace, std::string_view file, std::ostream& err) {
  Session& session = workspace.session;
  if (LoadSource(session, workspace.Absolute(file)) == 0) {
    session.SourceProcedures.Clear();
    err << "Die Datei \"" << file << "\" kann nicht geöffnet werden.\n";
    return ScanStatus::Unreadable;
  }
  workspace.dialogs.SetContext(file);
  const bool complete = ScanProcedures(session, kScanIntoSource);
  workspace.dialogs.SetContext("");
  return complete ? ScanStatus::Complete : ScanStatus::Unclosed;
}

}  // namespace

int RunScanCommand(const Invocation& call) {
  const Arguments& files = call.args.operands;
  if (files.empty()) return UsageError(call, "Keine Datei angegeben.");
  const ScanOptions options{call.args.Has("--json"), call.args.Has("--code")};

  Workspace workspace(call.err);
  BufferedOutput output(call.out);
  int status = kExitSuccess;
  if (options.json) output << "{\n  \"files\": [\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Messages about this file must not overtake the lines of the one before.
    output.Flush();
    const ScanStatus scan = ScanFile(workspace, files[i], call.err);
    if (scan != ScanStatus::Complete) status = kExitFailure;
    const ProcedureList& records = workspace.session.SourceProcedures;
    if (!options.json) {
      PrintRows(output, files[i], records, options.code);
      continue;
    }
    output << "    " << FileObject(files[i], scan, records, options.code)
           << (i + 1 < files.size() ? ",\n" : "\n");
  }
  if (options.json) output << "  ]\n}\n";
  output.Flush();
  return status;
}

}  // namespace quill::cli
