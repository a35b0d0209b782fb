#pragma once

#include <ostream>
#include <string_view>

#include "cli/Workspace.h"

namespace quill::cli {

// Reads the source into SourceLines, and each line's own end into
// SourceLineEnds, by the program's reading rules; a byte order mark stays in
// front of line 1, as the desktop program keeps it. An empty file has no line.
// Refuses a file it could not give back whole: one that broke off while being
// read, and one holding NUL bytes, which the reading rules turn into line ends.
// False after a German message on `err`.
bool ReadEditableSource(Workspace& workspace, std::string_view file, std::ostream& err);

// Scans SourceLines into SourceProcedures. False after the scanner's message
// (a procedure without its "EndProcedure"), when the places of the procedures
// below it are not known.
bool ScanEditableSource(Workspace& workspace, std::string_view file, std::ostream& err);

// Writes SourceLines back by the edit rule: every line with its own end,
// nothing cut. False after a German message on `err`; the file is then as it was.
bool WriteEditedSource(Workspace& workspace, std::string_view file, std::ostream& err);

}  // namespace quill::cli
