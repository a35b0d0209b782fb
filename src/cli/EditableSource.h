#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/SourceLayout.h"
#include "cli/SourceLineEnds.h"
#include "cli/Workspace.h"

namespace quill::cli {

// Reads the source into SourceLines by the program's reading rules. Refuses a
// file it could not give back whole: one that broke off while being read, and
// one holding NUL bytes, which the reading rules turn into line ends. False
// after a German message on `err`. With `ends`, also each line's own line end,
// for a writer that gives every line back the end it had.
bool ReadEditableSource(Workspace& workspace, std::string_view file, SourceLayout& layout,
                        std::ostream& err, LineEnds* ends = nullptr);

// Scans SourceLines into SourceProcedures. False after the scanner's message
// (a procedure without its "EndProcedure"), when the places of the procedures
// below it are not known.
bool ScanEditableSource(Workspace& workspace, std::string_view file, std::ostream& err);

// The name PureBasic knows a record's procedure by: the one its opening line
// gives in the reading `syntax`, which may differ from a Name made unique in a
// list; in the PureBasic reading with the module of a name "M::Name".
std::string DefinedName(const ProcedureRecord& record, Syntax syntax);

}  // namespace quill::cli
