#pragma once

#include <cstddef>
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

// Where the counter of a name begins: the 1-based position of its last "_",
// 0 when it has none. A module procedure's name ("M::Name") has its counter in
// the part after the last "::", so that "My_Mod::Push" repeated becomes
// "My_Mod::Push_1" and never "My_1".
std::size_t CounterUnderscore(std::string_view name);
void ResolveDuplicateNames(ProcedureList& list);

// What the same pass would change for the names alone, given in the order of
// their records, for a list held in another form: the new names by position,
// in list order.
NameChanges DuplicateNameChanges(const std::vector<std::string_view>& names);

}  // namespace quill
