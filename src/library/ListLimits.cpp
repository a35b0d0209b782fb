/*
 * Checks the total count first, then each added record against its own limits, and returns the
 * sentence for the first limit crossed; records already in the list aren't looked at again.
 */
#include "library/ListLimits.h"

#include "library/ProcedureListFile.h"

namespace quill {

std::string LimitCrossedByAdding(std::size_t count, const std::vector<ProcedureRecord>& added) {
  if (count + added.size() > kMaxSavedRecords) {
    return "Die Prozeduren-Liste hätte dann " + std::to_string(count + added.size()) +
           " Prozeduren; eine Prozeduren-Liste kann höchstens 32767 aufnehmen.";
  }
  for (const ProcedureRecord& record : added) {
    if (const RecordLimit limit = ExceededLimit(record); limit != RecordLimit::None) {
      return RecordLimitText(limit, record.Name);
    }
  }
  return {};
}

}  // namespace quill
