/*
 * Renames duplicates in place: each record in turn is the pivot, and later records with its name
 * get a numbered one, which a later pivot may meet again.
 */
#include "QuadraticNameConflicts.h"

#include <string>

#include "library/TextRoutines.h"

namespace quill::bench {

void ResolveDuplicateNamesQuadratic(ProcedureList& list) {
  list.ResetPosition();
  while (list.MoveNext()) {
    const std::ptrdiff_t pivot = list.CurrentIndex();
    unsigned long long n = 1;
    while (list.MoveNext()) {
      ProcedureRecord& record = list.Current();
      if (record.Name != list.At(static_cast<std::size_t>(pivot)).Name) continue;
      const std::size_t p = FindLastOccurrence(record.Name, "_");
      std::string base = record.Name;
      // p counts from 1, with 0 for no underscore: "Load_7" gives p 5, tail "7", n 8 and base
      // "Load", so it becomes "Load_8".
      if (p != 0) {
        const std::string tail = TextFrom(record.Name, p + 1);
        if (IsAllDigits(tail) == 1) n = (tail.empty() ? 0 : std::stoull(tail)) + 1;
        base = record.Name.substr(0, p - 1);
      }
      record.Name = base + "_" + std::to_string(n);
      ++n;
    }
    // The inner walk ran to the end; going back lets the outer one continue at pivot + 1.
    list.MakeCurrent(pivot);
  }
}

}  // namespace quill::bench
