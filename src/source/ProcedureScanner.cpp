/*
 * Feeds a source's lines to a ScanMachine and files each procedure it completes as a record, with
 * the code cut from the lines afterwards. ScanProcedures chooses between a scan in one part and
 * one in several, and each record is finished by CompleteScannedRecord.
 */
#include "source/ProcedureScanner.h"

#include <cstddef>
#include <string>
#include <utility>

#include "source/PartedScan.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

void AddRecord(ProcedureList& records, ProcedureRecord& found, const LineList& lines,
               bool intoLibrary) {
  // The record is moved into the list first and completed there, so `found` holds nothing usable
  // afterwards.
  CompleteScannedRecord(records.AddAfterCurrent(std::move(found)), lines, intoLibrary);
}

}  // namespace

void CompleteScannedRecord(ProcedureRecord& record, const LineList& lines, bool intoLibrary) {
  const auto first = static_cast<std::size_t>(record.StartLine - 1);
  // A byte order mark in front of the source is the file's, not the procedure's.
  const std::size_t mark =
      first == 0 ? lines.At(0).size() - WithoutByteOrderMark(lines.At(0)).size() : 0;
  record.SetCode(
      CodeOfLines(lines, first, first + static_cast<std::size_t>(record.LineCount) - 1, mark));
  // Only in the source list do a record's lines stand in SourceLines.
  if (!intoLibrary) {
    record.BlockFirstLine = record.StartLine;
    record.BlockLineCount = record.LineCount;
  }
}

bool ScanProcedures(LineList& lines, ProcedureList& records, int target, Dialogs& dialogs,
                    Syntax syntax) {
  const ScanParts parts = PartsForScan(lines, syntax);
  if (parts.starts.size() > 1) {
    return ScanProceduresInParts(lines, records, target, dialogs, syntax, parts);
  }
  return ScanProceduresInOnePart(lines, records, target, dialogs, syntax);
}

bool ScanProceduresInOnePart(LineList& lines, ProcedureList& records, int target, Dialogs& dialogs,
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
        // One line can complete several procedures, and the machine drops them when it takes the
        // next line.
        do {
          AddRecord(records, machine.Record(), lines, intoLibrary);
        } while (machine.NextRecord());
        break;
      case ScanMachine::Step::Stopped:
        ShowUnclosedProcedure(dialogs, machine.OpenName());
        // Records completed before the stop stay in the list.
        return false;
    }
  }
  // A procedure still open at the end of the source is kept as well.
  if (machine.EndSource()) AddRecord(records, machine.Record(), lines, intoLibrary);
  return true;
}

}  // namespace quill
