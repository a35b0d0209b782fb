#include "cli/IdenticalProcedures.h"

#include <string_view>

#include "platform/PlainText.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

// Parameters and the code lines, closed by a NUL, which no text of a record
// holds. The name is the one the code defines, so equal code has it too; the
// record's Name is left out because a list makes it unique (Twice_1) for a
// copy that is still the same procedure.
std::string CodeKey(const ProcedureRecord& record) {
  std::string key = record.Parameters;
  key += '\0';
  for (const std::string_view line : SplitTextLines(record.Code())) {
    key += TrimTrailingSpaces(line);
    key += '\n';
  }
  return key;
}

bool IsOriginLine(std::string_view line) {
  return line.starts_with("Herkunft:") || line.starts_with("Ordner:");
}

// The description's own words: its lines without their line ends, spaces at
// their ends and the origin lines, and without empty lines at its end.
std::string DescriptionKey(std::string_view description) {
  std::string key;
  std::size_t meant = 0;
  for (const std::string_view line : SplitTextLines(description)) {
    if (IsOriginLine(line)) continue;
    key += TrimTrailingSpaces(line);
    key += '\n';
    if (!TrimTrailingSpaces(line).empty()) meant = key.size();
  }
  key.resize(meant);
  return key;
}

}  // namespace

void IdenticalProcedures::Remember(const ProcedureRecord& record, std::size_t position) {
  byCode_[CodeKey(record)].push_back({DescriptionKey(record.Description), position});
}

Sameness IdenticalProcedures::Compare(const ProcedureRecord& record, std::size_t position,
                                      std::size_t& filled, bool mayFill) {
  std::vector<Stored>& stored = byCode_[CodeKey(record)];
  const std::string description = DescriptionKey(record.Description);
  Stored* without = nullptr;
  for (Stored& known : stored) {
    if (description.empty() || known.description == description) return Sameness::Same;
    if (mayFill && known.description.empty() && without == nullptr) without = &known;
  }
  if (without != nullptr) {
    without->description = description;
    filled = without->position;
    return Sameness::FillsDescription;
  }
  stored.push_back({description, position});
  return Sameness::New;
}

void ReportSkipped(std::ostream& stream, std::size_t skipped, std::size_t filled) {
  if (skipped == 1) {
    stream << "1 Prozedur steht schon gleich in der Liste und wurde übersprungen.\n";
  } else {
    stream << skipped << " Prozeduren stehen schon gleich in der Liste und wurden übersprungen.\n";
  }
  if (filled == 1) {
    stream << "1 Prozedur der Liste hat die Beschreibung ihrer übersprungenen Kopie erhalten.\n";
  } else if (filled > 1) {
    stream << filled
           << " Prozeduren der Liste haben die Beschreibung ihrer übersprungenen Kopie erhalten.\n";
  }
}

}  // namespace quill::cli
