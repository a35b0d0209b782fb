#include "cli/EditableSource.h"

#include <sstream>

#include "cli/SourceLineEnds.h"
#include "cli/StreamDialogs.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill::cli {
namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view WithoutSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameNameInAnyCase(std::string_view a, std::string_view b) {
  a = WithoutSpaces(a);
  b = WithoutSpaces(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

bool ReadEditableSource(Workspace& workspace, std::string_view file, SourceLayout& layout,
                        std::ostream& err, std::vector<std::string>* ends) {
  std::string bytes;
  if (!ReadInputFile(workspace, file, bytes, err)) return false;
  if (bytes.find('\0') != std::string::npos) {
    err << "Die Datei \"" << file << "\" enthält NUL-Bytes und wird nicht verändert.\n";
    return false;
  }
  layout = DetectSourceLayout(bytes);
  if (ends != nullptr) *ends = LineEndsOf(WithoutByteOrderMark(bytes));
  LineList& lines = workspace.session.SourceLines;
  SplitSourceLines(WithoutByteOrderMark(bytes), lines);
  // An empty file has no line, though the reading rules give it an empty one.
  if (bytes.empty()) lines.Clear();
  return true;
}

bool ScanEditableSource(Workspace& workspace, std::string_view file, std::ostream& err) {
  Session& session = workspace.session;
  workspace.dialogs.SetContext(file);
  const bool complete = ScanProcedures(session.SourceLines, session.SourceProcedures,
                                       kScanIntoSource, workspace.dialogs);
  workspace.dialogs.SetContext("");
  if (!complete) err << "Die Datei \"" << file << "\" wird nicht verändert.\n";
  return complete;
}

std::string DefinedName(const ProcedureRecord& record) {
  LineList lines;
  SplitSourceLines(record.Code(), lines);
  ProcedureList found;
  std::ostringstream unheard;
  StreamDialogs quiet(unheard);
  ScanProcedures(lines, found, kScanIntoSource, quiet);
  return found.IsEmpty() ? record.Name : found.At(0).Name;
}

std::optional<std::size_t> ProcedureDefining(const ProcedureList& procedures,
                                             std::string_view name) {
  if (WithoutSpaces(name).empty()) return std::nullopt;
  for (std::size_t i = 0; i < procedures.Count(); ++i) {
    if (SameNameInAnyCase(procedures.At(i).Name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace quill::cli
