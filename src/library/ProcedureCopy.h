#pragma once

#include "library/ProcedureRecord.h"

namespace quill {

// What "<<" and ">>" (and the command line's add and insert) carry from one
// list to the other: the name, the line count, the parameters and the code.
// The places in a source stay behind, and so does the description, which
// each list keeps for itself.
inline ProcedureRecord CopyOfProcedure(const ProcedureRecord& record) {
  ProcedureRecord copy;
  copy.Name = record.Name;
  copy.LineCount = record.LineCount;
  copy.Parameters = record.Parameters;
  copy.SetCode(record.StoredCode());
  return copy;
}

}  // namespace quill
