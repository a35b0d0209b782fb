#include "cli/EditableSource.h"

#include <sstream>
#include <utility>

#include "cli/SourceLineEnds.h"
#include "cli/StreamDialogs.h"
#include "source/ByteOrderMark.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill::cli {
bool ReadEditableSource(Workspace& workspace, std::string_view file, SourceLayout& layout,
                        std::ostream& err, LineEnds* ends) {
  std::string bytes;
  if (!ReadInputFile(workspace, file, bytes, err)) return false;
  if (bytes.find('\0') != std::string::npos) {
    err << "Die Datei \"" << file << "\" enthält NUL-Bytes und wird nicht verändert.\n";
    return false;
  }
  layout = DetectSourceLayout(bytes);
  if (ends != nullptr) *ends = LineEndsOf(WithoutByteOrderMark(bytes));
  const bool empty = bytes.empty();
  if (layout.hasByteOrderMark) bytes.erase(0, kByteOrderMark.size());
  // The lines keep the file's bytes rather than a copy of them.
  LineList& lines = workspace.session.SourceLines;
  SplitSourceBytes(std::move(bytes), lines);
  // An empty file has no line, though the reading rules give it an empty one.
  if (empty) lines.Clear();
  return true;
}

bool ScanEditableSource(Workspace& workspace, std::string_view file, std::ostream& err) {
  Session& session = workspace.session;
  workspace.dialogs.SetContext(file);
  const bool complete = ScanProcedures(session.SourceLines, session.SourceProcedures,
                                       kScanIntoSource, workspace.dialogs, workspace.syntax);
  workspace.dialogs.SetContext("");
  if (!complete) err << "Die Datei \"" << file << "\" wird nicht verändert.\n";
  return complete;
}

std::string DefinedName(const ProcedureRecord& record, Syntax syntax) {
  LineList lines;
  SplitSourceLines(record.Code(), lines);
  ProcedureList found;
  std::ostringstream unheard;
  StreamDialogs quiet(unheard);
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

}  // namespace quill::cli
