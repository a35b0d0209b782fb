#pragma once

#include "library/ProcedureRecord.h"
#include "source/LineEnds.h"
#include "source/SourceLines.h"

namespace quill {

// Puts the procedure block (an empty line, the lines of record.Code() split at
// CR, an empty line) into SourceLines: before line record.StartLine when
// `after` is 0, after it otherwise; at the very front for StartLine 0 or an
// empty SourceLines; a StartLine past the end counts as the last line. Reads
// only StartLine and Code. The block's last line is current afterwards.
// `ends`, when given, gets the new lines' ends (LineEnds::Insert).
void InsertProcedureText(LineList& lines, const ProcedureRecord& record, int after,
                         LineEnds* ends = nullptr);

// Removes the lines firstLine to firstLine + lineCount - 1, as far as they
// exist. A firstLine below 1 or past the last line removes nothing. Returns the
// number of lines removed, whose ends go from `ends` too when given.
int DeleteSourceLines(LineList& lines, int firstLine, int lineCount, LineEnds* ends = nullptr);

}  // namespace quill
