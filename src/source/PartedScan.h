#pragma once

#include <cstddef>
#include <vector>

#include "library/ProcedureRecord.h"
#include "platform/Dialogs.h"
#include "source/SourceLines.h"
#include "source/Syntax.h"

namespace quill {

// How a scan is cut into parts.
struct ScanParts {
  // Where each part begins: ascending 0-based line indexes, the first 0.
  std::vector<std::size_t> starts{0};
  // How many threads scan at once, the caller's own among them.
  unsigned workers = 1;
};

// The parts ScanProcedures cuts `lines` into: a single one (the one-thread
// scan) for a small source or on a single core.
ScanParts PartsForScan(const LineList& lines, Syntax syntax);

// Where to cut `lines` into about `count` parts of like size. Each part after
// the first begins, where one lies near the start of its share, at a line
// whose first statement opens a procedure: there the scan most likely stands
// outside every procedure, macro and module part, as a fresh scan does.
std::vector<std::size_t> PartStarts(const LineList& lines, Syntax syntax, std::size_t count);

// ScanProcedures with the lines scanned in the given parts side by side. The
// result is the one-thread scan's in every case, wherever the parts begin:
// the same records in the same order, the same message at the same stop and
// nothing after it, the same current line and record.
bool ScanProceduresInParts(LineList& lines, ProcedureList& records, int target, Dialogs& dialogs,
                           Syntax syntax, const ScanParts& parts);

// How many procedures a scan finds, and whether it stops at an unclosed one.
struct ProcedureCount {
  std::size_t found = 0;
  bool stopped = false;

  bool operator==(const ProcedureCount&) const = default;
};

// What ScanProcedures would find in the given parts, counted, without the
// records, a message or a current line.
ProcedureCount CountProceduresInParts(const LineList& lines, Syntax syntax, const ScanParts& parts);

}  // namespace quill
