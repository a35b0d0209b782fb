#pragma once

#include <string_view>

#include "library/ProcedureRecord.h"
#include "platform/Dialogs.h"
#include "source/ScanMachine.h"
#include "source/SourceLines.h"

namespace quill {

// Target lists of the scan; the same numbering as the list masks.
inline constexpr int kScanIntoLibrary = 1;
inline constexpr int kScanIntoSource = 2;

// Scans the source's lines for procedures into `records`. Target 2 (the
// source's own list) replaces the records; target 1 (the library) appends. A nested opening line
// inside an open procedure shows the "Fehler!" message, drops the record under construction and
// ends the scan; the function then returns false (true otherwise). Afterwards the last line walked
// is current in `lines`: the offending line at a stop, the last line otherwise. `syntax` chooses
// the reading; the strict one is the program's own. A large source is scanned in parts side by
// side (PartedScan.h), with the same result in every case.
bool ScanProcedures(LineList& lines, ProcedureList& records, int target, Dialogs& dialogs,
                    Syntax syntax = Syntax::Strict);

// ScanProcedures on one thread, line after line: the reference that the
// parted scan agrees with.
bool ScanProceduresInOnePart(LineList& lines, ProcedureList& records, int target, Dialogs& dialogs,
                             Syntax syntax = Syntax::Strict);

// Fills in what a record that the machine completed takes from the lines:
// its code and, in the source list, where its block stands.
void CompleteScannedRecord(ProcedureRecord& record, const LineList& lines, bool intoLibrary);

}  // namespace quill
