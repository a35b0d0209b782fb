#include <charconv>
#include <string>

#include "cli/Commands.h"
#include "cli/SourceLayout.h"
#include "cli/Workspace.h"
#include "platform/SafeWrite.h"
#include "source/SourceBuffer.h"
#include "source/SourceEditing.h"

namespace quill::cli {
namespace {

// The --line value; 0 when it is no line number.
std::size_t ParseLineNumber(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return 0;
  return number;
}

// Reads the source into SourceLines by the program's reading rules. Refuses a
// file it could not give back whole: one that broke off while being read, and
// one holding NUL bytes, which the reading rules turn into line ends.
bool ReadSource(Workspace& workspace, std::string_view file, SourceLayout& layout,
                std::ostream& err) {
  std::string bytes;
  if (!ReadInputFile(workspace, file, bytes, err)) return false;
  if (bytes.find('\0') != std::string::npos) {
    err << "Die Datei \"" << file << "\" enthält NUL-Bytes und wird nicht verändert.\n";
    return false;
  }
  layout = DetectSourceLayout(bytes);
  LineList& lines = workspace.session.SourceLines;
  SplitSourceLines(WithoutByteOrderMark(bytes), lines);
  // An empty file has no line, though the reading rules give it an empty one.
  if (bytes.empty()) lines.Clear();
  return true;
}

// Puts the record's block before line `before` (1-based; one past the last line
// appends), the way ">>" places it.
void InsertBefore(Session& session, const ProcedureRecord& libraryRecord, std::size_t before) {
  ProcedureRecord placed = libraryRecord;
  const std::size_t count = session.SourceLines.Count();
  int after = 0;
  if (before > count) {
    placed.StartLine = static_cast<std::int32_t>(count);
    after = count > 0 ? 1 : 0;
  } else {
    placed.StartLine = static_cast<std::int32_t>(before);
  }
  InsertProcedureText(session.SourceLines, placed, after);
}

}  // namespace

int RunInsertCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 3, 3); status != kExitSuccess) return status;
  std::size_t line = 0;
  if (call.args.Has("--line")) {
    line = ParseLineNumber(call.args.Value("--line"));
    if (line == 0) return UsageError(call, "--line verlangt eine Zeilennummer ab 1.");
  }

  Workspace workspace(call.err);
  const std::string_view sourceFile = call.args.operands[2];
  if (!LockForChange(workspace, sourceFile, call.err)) return kExitFailure;
  std::size_t index = 0;
  if (const int status = OpenLibraryAtRecord(call, workspace, index); status != kExitSuccess) {
    return status;
  }
  const ProcedureList& library = workspace.session.LibraryProcedures;

  SourceLayout layout;
  if (!ReadSource(workspace, sourceFile, layout, call.err)) return kExitFailure;
  const LineList& lines = workspace.session.SourceLines;
  if (line > lines.Count() + 1) {
    call.err << "Die Datei \"" << sourceFile << "\" hat nur " << lines.Count() << " Zeilen.\n";
    return kExitFailure;
  }

  InsertBefore(workspace.session, library.At(index), line == 0 ? EndOfCodeLine(lines) : line);
  if (!WriteFileSafely(workspace.session.files, workspace.Absolute(sourceFile),
                       SourceBytesInLayout(lines, layout))) {
    call.err << "Die Datei \"" << sourceFile << "\" kann nicht geschrieben werden.\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace quill::cli
