#include "cli/EditableSource.h"

#include <string>
#include <utility>

#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceWriter.h"

namespace quill::cli {

bool ReadEditableSource(Workspace& workspace, std::string_view file, std::ostream& err) {
  std::string bytes;
  if (!ReadInputFile(workspace, file, bytes, err)) return false;
  if (bytes.find('\0') != std::string::npos) {
    err << "Die Datei \"" << file << "\" enthält NUL-Bytes und wird nicht verändert.\n";
    return false;
  }
  Session& session = workspace.session;
  const bool empty = bytes.empty();
  // The lines keep the file's bytes rather than a copy of them.
  SplitSourceBytes(std::move(bytes), session.SourceLines, &session.SourceLineEnds);
  // An empty file has no line, though the reading rules give it an empty one.
  if (empty) {
    session.SourceLines.Clear();
    session.SourceLineEnds.Clear();
  }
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

bool WriteEditedSource(Workspace& workspace, std::string_view file, std::ostream& err) {
  const Session& session = workspace.session;
  // Written as the lines are laid out, a chunk at a time: a source at the
  // format's limit is not held a second time, whole, beside its lines.
  if (WriteSource(session.SourceLines, session.Env(), workspace.Absolute(file),
                  SourceWriting{SourceWriteRule::KeepLineEnds, &session.SourceLineEnds}) != 0) {
    return true;
  }
  ReportUnwritten(workspace.session.files, file, err);
  return false;
}

}  // namespace quill::cli
