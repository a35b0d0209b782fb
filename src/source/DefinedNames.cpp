#include "source/DefinedNames.h"

#include "platform/Dialogs.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceLines.h"

namespace quill {
std::string DefinedName(const ProcedureRecord& record, Syntax syntax) {
  LineList lines;
  SplitSourceLines(record.Code(), lines);
  ProcedureList found;
  // A record's code is whole by construction; a scan of it asks nobody anything.
  NobodyToAsk quiet;
  ScanProcedures(lines, found, kScanIntoSource, quiet, syntax);
  std::string name = found.IsEmpty() ? record.Name : found.At(0).Name;
  // Its code alone does not say which module the procedure came from; its
  // name does.
  const auto separator = record.Name.find("::");
  if (syntax == Syntax::PureBasic && separator != std::string::npos &&
      name.find("::") == std::string::npos) {
    name.insert(0, record.Name, 0, separator + 2);
  }
  return name;
}

}  // namespace quill
