#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "library/ProcedureRecord.h"

namespace quill {

// Why a list of `count` records with `added` behind them could no longer be
// saved: the sentence that names the limit of the procedure-list file that it
// would cross; "" when everything fits. Actions that add to a list ask this
// before they change anything, so that a session's work never grows into a
// list that the save at exit must refuse.
std::string LimitCrossedByAdding(std::size_t count, const std::vector<ProcedureRecord>& added);

}  // namespace quill
