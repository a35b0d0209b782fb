#pragma once

#include <cstdint>
#include <string>

#include "library/CursorList.h"

namespace quill {

// One procedure of PureBasic source text, in the source list or the library.
// Invariant: LineCount equals the number of CR bytes in Code plus one.
struct ProcedureRecord {
  // 1-based line of the opening line in SourceLines; 0 in the library.
  std::int32_t StartLine = 0;
  std::int32_t LineCount = 0;
  std::string Name;
  std::string Parameters;
  // The procedure's lines joined by one CR (byte 13), none after the last.
  std::string Code;
  // Free text; may hold CR LF line breaks.
  std::string Description;

  // Where this record's own lines lie in SourceLines (first line and number of
  // lines), including the empty lines around a block that ">>" inserted.
  // Kept by the source-list actions so that a removal takes exactly these
  // lines; 0 lines when the record's text is not in SourceLines.
  std::int32_t BlockFirstLine = 0;
  std::int32_t BlockLineCount = 0;

  // Set by the PureBasic reading: the record's first or last line (first when
  // both) that also holds statements that are not part of it ("x = 1 :
  // Procedure A()", "EndProcedure : Init()"), so that removing its whole lines
  // would take them along; 0 when its lines are its own.
  std::int32_t SharedLine = 0;

  bool operator==(const ProcedureRecord&) const = default;
};

using ProcedureList = CursorList<ProcedureRecord>;

}  // namespace quill
