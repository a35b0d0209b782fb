#pragma once

#include <string_view>
#include <vector>

#include "library/NameChanges.h"
#include "library/ProcedureRecord.h"

namespace quill {

// Renames every record whose Name repeats the Name of an earlier record of the
// same list to base + "_" + counter, exactly as the pivot walk does (each
// record in turn is the pivot; every later record with its name is renamed).
// Bit 1 selects the library list, bit 2 the source's list; the library first.
// Only Name changes; the last record of each list is current afterwards.
void ResolveDuplicateNames(ProcedureList& library, ProcedureList& source, int listMask);
void ResolveDuplicateNames(ProcedureList& list);

// What the same pass would change for the names alone, given in the order of
// their records, for a list held in another form: the new names by position,
// in list order.
NameChanges DuplicateNameChanges(const std::vector<std::string_view>& names);

}  // namespace quill
