/*
 * Rebuilds the source's procedure list from the current lines, then carries descriptions over from
 * the old list, matched by start line first and code second.
 */
#include "app/SourceRescan.h"

#include <unordered_map>
#include <utility>

#include "source/ProcedureScanner.h"

namespace quill {

bool RescanSource(Session& session) {
  ProcedureList before = std::move(session.SourceProcedures);
  // A move alone does not promise an empty list.
  session.SourceProcedures = ProcedureList();
  const bool complete = ScanProcedures(session.SourceLines, session.SourceProcedures,
                                       kScanIntoSource, session.dialogs, session.SourceSyntax);
  // Points into `before`, which must stay unchanged until the copying ends; records sharing a
  // start line all remain candidates.
  std::unordered_multimap<std::int32_t, const ProcedureRecord*> described;
  for (const ProcedureRecord& record : before) {
    if (!record.Description.empty()) described.emplace(record.StartLine, &record);
  }
  if (described.empty()) return complete;
  for (ProcedureRecord& record : session.SourceProcedures) {
    const auto [first, last] = described.equal_range(record.StartLine);
    for (auto it = first; it != last; ++it) {
      if (it->second->Code() == record.Code()) {
        record.Description = it->second->Description;
        break;
      }
    }
  }
  return complete;
}

}  // namespace quill
