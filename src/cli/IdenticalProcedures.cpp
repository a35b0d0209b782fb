#include "cli/IdenticalProcedures.h"

#include <string_view>

#include "source/TextLines.h"

namespace quill::cli {
namespace {

std::string_view WithoutTrailingSpaces(std::string_view line) {
  const auto last = line.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

// Parameters and the code lines, closed by a NUL, which no text of a record
// holds. The name is the one the code defines, so equal code has it too; the
// record's Name is left out because a list makes it unique (Twice_1) for a
// copy that is still the same procedure.
std::string IdentityKey(const ProcedureRecord& record) {
  std::string key = record.Parameters;
  key += '\0';
  for (const std::string_view line : SplitTextLines(record.Code)) {
    key += WithoutTrailingSpaces(line);
    key += '\n';
  }
  return key;
}

}  // namespace

void IdenticalProcedures::Remember(const ProcedureRecord& record) {
  keys_.insert(IdentityKey(record));
}

bool IdenticalProcedures::SeenBefore(const ProcedureRecord& record) {
  return !keys_.insert(IdentityKey(record)).second;
}

void ReportSkipped(std::ostream& stream, std::size_t skipped) {
  if (skipped == 1) {
    stream << "1 Prozedur steht schon gleich in der Liste und wurde übersprungen.\n";
  } else {
    stream << skipped << " Prozeduren stehen schon gleich in der Liste und wurden übersprungen.\n";
  }
}

}  // namespace quill::cli
