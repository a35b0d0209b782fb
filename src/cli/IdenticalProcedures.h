#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <unordered_set>

#include "library/ProcedureRecord.h"

namespace quill::cli {

// The procedures a list already holds, for --skip-identical: two records are
// the same procedure when name, parameters and code agree, line ends and
// spaces at the ends of code lines aside (an editor that changes only those
// has not changed the procedure). The name is the one the code defines, not
// the one a list made unique.
class IdenticalProcedures {
 public:
  void Remember(const ProcedureRecord& record);
  // True when an equal record was remembered; otherwise remembers this one, so
  // that a procedure that comes twice in one run is taken once.
  bool SeenBefore(const ProcedureRecord& record);

 private:
  std::unordered_set<std::string> keys_;
};

// Tells how many procedures a command left out as already in the list.
void ReportSkipped(std::ostream& stream, std::size_t skipped);

}  // namespace quill::cli
