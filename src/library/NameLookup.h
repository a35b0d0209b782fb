#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"

namespace quill {

// True when PureBasic takes both texts for one name: spaces and tabs around
// them do not count, and ASCII letters compare without case (the compiler's
// names are ASCII; other bytes compare as they are).
bool IsSamePureBasicName(std::string_view a, std::string_view b);

// The part of a module procedure's name after "M::"; the whole name when it
// has no module.
std::string_view NameWithoutModule(std::string_view name);

// How a word found records by name.
enum class NameMatch {
  None,         // no record has the name
  Exact,        // Name equals the word byte for byte
  AsPureBasic,  // IsSamePureBasicName
  InModule,     // the word without "::" is the part after "M::" of one module
};

struct NameLookup {
  NameMatch match = NameMatch::None;
  // The records (0-based, in list order) that the first rule to find any
  // found. One means the word names that record; more mean it is ambiguous.
  std::vector<std::size_t> indices;

  bool IsUnique() const { return indices.size() == 1; }
};

// The one rule by which a name a person gives (typed, or the word under the
// IDE's cursor) finds a record: an exact match first; failing that, the
// records IsSamePureBasicName finds; failing that, for a word without "::",
// the module procedures whose part after "::" it names that way. Never changes
// a name.
NameLookup LookUpName(const ProcedureList& procedures, std::string_view word);

// The German list of what an ambiguous lookup found, for a message: "\"A::Push\"
// (Nummer 1), \"B::Push\" (Nummer 4)".
std::string MatchesText(const ProcedureList& procedures, const NameLookup& lookup);

}  // namespace quill
