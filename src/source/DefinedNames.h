#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"

namespace quill {

// The name PureBasic knows a record's procedure by: the one its opening line
// gives, which may differ from a Name made unique in a list.
std::string DefinedName(const ProcedureRecord& record);

// The procedure of `procedures` that defines `name`; PureBasic names are the
// same in any letter case of A to Z, and spaces around them do not count.
std::optional<std::size_t> ProcedureDefining(const ProcedureList& procedures,
                                             std::string_view name);

}  // namespace quill
