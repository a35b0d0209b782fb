#pragma once

#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "source/Syntax.h"

namespace quill {

// The name PureBasic knows a record's procedure by: the one its opening line
// gives in the reading `syntax`, which may differ from a Name made unique in a
// list; in the PureBasic reading with the module of a name "M::Name".
std::string DefinedName(const ProcedureRecord& record, Syntax syntax);

}  // namespace quill
