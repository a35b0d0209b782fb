#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "library/ProcedureRecord.h"

namespace quill::cli {

// What --skip-identical makes of a record that comes into a list.
enum class Sameness {
  // Nothing like it is in the list: it is added.
  New,
  // The list holds it already, with all it says: it is left out.
  Same,
  // The list holds the same procedure without a description, and this one
  // has one: the stored record takes it instead of a copy being added.
  FillsDescription,
};

// The procedures a list already holds, for --skip-identical: two records are
// the same procedure when name, parameters, code and description agree, line
// ends and spaces at the ends of code lines aside (an editor that changes only
// those has not changed the procedure), and the description's origin lines
// ("Herkunft:", "Ordner:") aside, which only say where a copy came from. The
// name is the one the code defines, not the one a list made unique. A record
// without a description says nothing the stored one does not, so it is the
// same as one with a description.
class IdenticalProcedures {
 public:
  // `position` is where the record stands in the list, so that a later record
  // can give it its description.
  void Remember(const ProcedureRecord& record, std::size_t position);
  // How `record` compares with the remembered ones. A New one is remembered at
  // `position`, so that a procedure that comes twice in one run is taken once;
  // for FillsDescription, `filled` is the position of the stored record, which
  // from now on counts as having that description. Where the stored records
  // cannot be changed any more (`mayFill` false), such a record is New.
  Sameness Compare(const ProcedureRecord& record, std::size_t position, std::size_t& filled,
                   bool mayFill = true);

 private:
  struct Stored {
    std::string description;
    std::size_t position = 0;
  };
  std::unordered_map<std::string, std::vector<Stored>> byCode_;
};

// Tells how many procedures a command left out as already in the list, and
// how many stored procedures took the description of the one left out.
void ReportSkipped(std::ostream& stream, std::size_t skipped, std::size_t filled = 0);

}  // namespace quill::cli
