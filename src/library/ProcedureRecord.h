#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "library/CursorList.h"
#include "library/StoredText.h"

namespace quill {

// One procedure of PureBasic source text, in the source list or the library.
// Invariant: LineCount equals the number of CR bytes in Code plus one.
struct ProcedureRecord {
  // 1-based line of the opening line in SourceLines; 0 in the library.
  std::int32_t StartLine = 0;
  std::int32_t LineCount = 0;
  std::string Name;
  std::string Parameters;
  // Free text; may hold CR LF line breaks.
  std::string Description;

  // Where this record's own lines lie in SourceLines (first line and number of
  // lines), including the empty lines around a block that ">>" inserted.
  // Kept by the source-list actions so that a removal takes exactly these
  // lines; 0 lines when the record's text is not in SourceLines.
  std::int32_t BlockFirstLine = 0;
  std::int32_t BlockLineCount = 0;

  // The procedure's lines joined by one CR (byte 13), none after the last.
  // Every reader of the code goes through here: the text may be a view into
  // the bytes of the file it was read from.
  std::string_view Code() const { return code_.View(); }
  void SetCode(StoredText code) { code_ = std::move(code); }
  // The code as stored, for a copy of the record that shares its bytes.
  const StoredText& StoredCode() const { return code_; }
  // The code as a string of its own, for building it piece by piece.
  std::string& EditCode() { return code_.Edit(); }

  // Set by the PureBasic reading: the record's first or last line (first when
  // both) that also holds statements that are not part of it ("x = 1 :
  // Procedure A()", "EndProcedure : Init()"), so that removing its whole lines
  // would take them along; 0 when its lines are its own.
  std::int32_t SharedLine = 0;

  bool operator==(const ProcedureRecord&) const = default;

 private:
  StoredText code_;
};

using ProcedureList = CursorList<ProcedureRecord>;

}  // namespace quill
