#pragma once

#include <string_view>

#include "shell/Session.h"
#include "source/ScanMachine.h"

namespace quill {

// Target lists of the scan; the same numbering as the list masks.
inline constexpr int kScanIntoLibrary = 1;
inline constexpr int kScanIntoSource = 2;

// Scans SourceLines for procedures. Target 2 replaces SourceProcedures; target
// 1 appends to LibraryProcedures. A nested opening line inside an open
// procedure shows the "Fehler!" message, drops the record under construction
// and ends the scan; the function then returns false (true otherwise).
// Afterwards the last line walked is current in SourceLines: the offending
// line at a stop, the last line otherwise.
bool ScanProcedures(Session& session, int target);

}  // namespace quill
