#pragma once

#include <string_view>

#include "shell/Session.h"

namespace quill {

// Target lists of the scan; the same numbering as the list masks.
inline constexpr int kScanIntoLibrary = 1;
inline constexpr int kScanIntoSource = 2;

// Scans SourceLines for procedures. Target 2 replaces SourceProcedures; target
// 1 appends to LibraryProcedures. A nested opening line inside an open
// procedure shows the "Fehler!" message, drops the record under construction
// and ends the scan; the function then returns false (true otherwise).
bool ScanProcedures(Session& session, int target);

// With leading spaces removed, the line begins with "Procedure".
bool IsOpeningLine(std::string_view line);
// With leading and trailing spaces removed, the line is "EndProcedure".
bool IsClosingLine(std::string_view line);
// With leading spaces removed, the line begins with "Procedure " or "Procedure.".
bool IsNestedOpeningLine(std::string_view line);

}  // namespace quill
