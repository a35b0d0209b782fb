#pragma once

#include "library/ProcedureRecord.h"

namespace quill::bench {

// The pivot walk of the duplicate-name pass transcribed step by step with the
// list's own operations, as a yardstick for ResolveDuplicateNames: the same
// result, in time quadratic in the list's length.
void ResolveDuplicateNamesQuadratic(ProcedureList& list);

}  // namespace quill::bench
