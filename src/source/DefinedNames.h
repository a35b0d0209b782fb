#pragma once

#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"

namespace quill {

// The name PureBasic knows a record's procedure by: the one its opening line
// gives, which may differ from a Name made unique in a list.
std::string DefinedName(const ProcedureRecord& record);

}  // namespace quill
