#include <functional>
#include <string>
#include <vector>

#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/EscapedText.h"
#include "cli/JsonText.h"
#include "cli/Workspace.h"
#include "platform/SafeWrite.h"
#include "source/SourceFileScan.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

enum class ScanStatus { Complete, Unclosed, Unreadable, Incomplete };

std::string_view StatusName(ScanStatus status) {
  switch (status) {
    case ScanStatus::Complete:
      return "ok";
    case ScanStatus::Unclosed:
      return "unclosed";
    case ScanStatus::Unreadable:
      return "unreadable";
    case ScanStatus::Incomplete:
      return "incomplete";
  }
  return "unreadable";
}

struct ScanOptions {
  bool json = false;
  bool code = false;
};

void PrintRow(BufferedOutput& output, std::string_view file, const ProcedureRecord& record,
              bool withCode) {
  std::string scratch;
  output << EscapedField(file, scratch) << '\t' << std::int64_t{record.StartLine} << '\t'
         << std::int64_t{record.LineCount} << '\t';
  output << EscapedField(record.Name, scratch) << '\t';
  output << EscapedField(record.Parameters, scratch) << '\n';
  if (!withCode) return;
  for (const std::string_view line : SplitTextLines(record.Code())) {
    output << '\t' << EscapedLine(line, scratch) << '\n';
  }
}

std::string JsonItem(const ProcedureRecord& record, bool withCode) {
  JsonObjectLine item;
  item.Text("name", record.Name)
      .Text("parameters", record.Parameters)
      .Number("startLine", record.StartLine)
      .Number("lineCount", record.LineCount);
  if (withCode) item.Lines("code", record.Code());
  return item.Close();
}

// One file's entry of the "files" array.
std::string FileObject(std::string_view file, ScanStatus status,
                       const std::vector<std::string>& items) {
  std::string object = "{\n      \"file\": ";
  AppendJsonString(object, file);
  object += ",\n      \"status\": \"";
  object += StatusName(status);
  object += "\",\n      \"procedures\": ";
  object += JsonArrayOfLines(items, 8);
  object += "\n    }";
  return object;
}

// Scans one file as it is read, handing each procedure to `onRecord`. The
// procedures above an unclosed one still count, and so do those read before a
// read that failed part way; but such a file is reported and not counted a
// success, since its procedures are only those of its beginning.
ScanStatus ScanFile(Workspace& workspace, std::string_view file, bool withCode,
                    const std::function<void(const ProcedureRecord&)>& onRecord,
                    std::ostream& err) {
  workspace.dialogs.SetContext(file);
  const SourceFileScanResult scan =
      ScanSourceFile(workspace.session.Env(), workspace.Absolute(file), withCode, onRecord,
                     ReadingBy(workspace.syntax));
  workspace.dialogs.SetContext("");
  ReportUnread(scan.read, file, err);
  if (scan.read == ReadStatus::CannotOpen || scan.read == ReadStatus::NotAFile) {
    return ScanStatus::Unreadable;
  }
  if (scan.read == ReadStatus::ReadError) return ScanStatus::Incomplete;
  return scan.stopped ? ScanStatus::Unclosed : ScanStatus::Complete;
}

}  // namespace

int RunScanCommand(const Invocation& call) {
  const Arguments& files = call.args.operands;
  if (files.empty()) return UsageError(call, "Keine Datei angegeben.");
  const ScanOptions options{call.args.Has("--json"), call.args.Has("--code")};

  Workspace workspace(call);
  BufferedOutput output(call.out);
  int status = kExitSuccess;
  if (options.json) output << "{\n  \"files\": [\n";
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Messages about this file must not overtake the lines of the one before.
    output.Flush();
    const std::string_view file = files[i];
    if (!options.json) {
      const ScanStatus scan = ScanFile(
          workspace, file, options.code,
          [&](const ProcedureRecord& record) { PrintRow(output, file, record, options.code); },
          call.err);
      if (scan != ScanStatus::Complete) status = kExitFailure;
      continue;
    }
    // The file's status leads its entry, so its procedures wait for the end.
    std::vector<std::string> items;
    const ScanStatus scan = ScanFile(
        workspace, file, options.code,
        [&](const ProcedureRecord& record) { items.push_back(JsonItem(record, options.code)); },
        call.err);
    if (scan != ScanStatus::Complete) status = kExitFailure;
    output << "    " << FileObject(file, scan, items) << (i + 1 < files.size() ? ",\n" : "\n");
  }
  if (options.json) output << "  ]\n}\n";
  output.Flush();
  LeaveListsToProcessExit(workspace);
  return status;
}

}  // namespace quill::cli
