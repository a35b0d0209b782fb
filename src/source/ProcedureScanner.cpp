#include "source/ProcedureScanner.h"
#include "source/SourceLines.h"

#include <cstddef>
#include <string>
#include <utility>

namespace quill {
namespace {

// The lines from `first` to `last` (0-based, both included) joined by one CR.
// Built from the stored lines rather than by the machine, so that it is sized
// once up front: text grown line by line would keep up to twice its room in
// every record of a very large source.
// A byte order mark in front of the source is the file's, not the procedure's.
std::string JoinedLines(const LineList& lines, std::size_t first, std::size_t last) {
  const std::string_view opening =
      first == 0 ? WithoutByteOrderMark(lines.At(first)) : std::string_view(lines.At(first));
  std::size_t size = last - first + opening.size();
  for (std::size_t i = first + 1; i <= last; ++i) size += lines.At(i).size();
  std::string code;
  code.reserve(size);
  code += opening;
  for (std::size_t i = first + 1; i <= last; ++i) {
    code += '\r';
    code += lines.At(i);
  }
  return code;
}

void AddRecord(ProcedureList& records, ProcedureRecord& found, const LineList& lines,
               bool intoLibrary) {
  ProcedureRecord& record = records.AddAfterCurrent(std::move(found));
  const auto first = static_cast<std::size_t>(record.StartLine - 1);
  record.Code = JoinedLines(lines, first, first + static_cast<std::size_t>(record.LineCount) - 1);
  // Only in the source list do a record's lines stand in SourceLines.
  if (!intoLibrary) {
    record.BlockFirstLine = record.StartLine;
    record.BlockLineCount = record.LineCount;
  }
}

}  // namespace

bool ScanProcedures(LineList& lines, ProcedureList& records, int target, Dialogs& dialogs,
                    Syntax syntax) {
  const bool intoLibrary = target == kScanIntoLibrary;
  if (intoLibrary) {
    records.MoveLast();
  } else {
    records.Clear();
  }

  ScanMachine machine(/*withCode=*/false, syntax);
  lines.ResetPosition();
  while (lines.MoveNext()) {
    switch (machine.TakeLine(lines.Current(), lines.CurrentPosition())) {
      case ScanMachine::Step::Continue:
        break;
      case ScanMachine::Step::Completed:
        do {
          AddRecord(records, machine.Record(), lines, intoLibrary);
        } while (machine.NextRecord());
        break;
      case ScanMachine::Step::Stopped:
        ShowUnclosedProcedure(dialogs, machine.OpenName());
        return false;
    }
  }
  if (machine.EndSource()) AddRecord(records, machine.Record(), lines, intoLibrary);
  return true;
}

}  // namespace quill
