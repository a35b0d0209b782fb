#include <algorithm>
#include <charconv>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/CursorLine.h"
#include "cli/EditableSource.h"
#include "cli/ProcedurePlaces.h"
#include "cli/SourceLayout.h"
#include "cli/SourceLineEnds.h"
#include "cli/Workspace.h"
#include "library/NameLookup.h"
#include "platform/SafeWrite.h"
#include "source/ByteOrderMark.h"
#include "source/IdeEncoding.h"
#include "source/IdeOptionsCursor.h"
#include "source/ModulePlaces.h"
#include "source/NeededProcedures.h"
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

// The first of the comment and empty lines that end the lines (their count
// when the last line is neither): the part where KeepIdeViewAfterInsert
// looks for the editor's settings.
std::size_t FirstOfTheLastCommentLines(const LineList& lines) {
  std::size_t first = lines.Count();
  while (first > 0) {
    const std::string_view text = lines.At(first - 1);
    if (!text.empty() && !text.starts_with(';')) break;
    --first;
  }
  return first;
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

// How the command was told where the procedure goes.
struct Placement {
  std::size_t line = 0;  // --line, or 0
  CursorPlace cursor;    // --at, or line 0
};

int ReadPlacement(const Invocation& call, Placement& placement) {
  if (call.args.Has("--line") && call.args.Has("--at")) {
    return UsageError(call, "Bitte nur eine von --line und --at angeben.");
  }
  if (call.args.Has("--line")) {
    placement.line = ParseLineNumber(call.args.Value("--line"));
    if (placement.line == 0) return UsageError(call, "--line verlangt eine Zeilennummer ab 1.");
  }
  if (call.args.Has("--at")) {
    placement.cursor = ParseCursorPlace(call.args.Value("--at"));
    if (placement.cursor.line == 0) {
      return UsageError(call, "--at verlangt eine Stelle ZEILE oder ZEILExSPALTE, ab 1.");
    }
  }
  return kExitSuccess;
}

// PureBasic refuses a second procedure of the same name, so the source would
// no longer compile. The source's names are looked up as the person's are.
bool RefuseDefinedName(const Session& session, const ProcedureRecord& record, Syntax syntax,
                       std::string_view sourceFile, std::ostream& err) {
  const std::string name = DefinedName(record, syntax);
  const NameLookup defined = LookUpName(session.SourceProcedures, name);
  if (defined.indices.empty()) return false;
  const ProcedureRecord& there = session.SourceProcedures.At(defined.indices.front());
  err << "Die Datei \"" << sourceFile << "\" definiert \"" << there.Name << "\" schon in Zeile "
      << there.StartLine << "; --force fügt \"" << name << "\" trotzdem ein.\n";
  return true;
}

// The word the record is asked for by: the one given, or, when that is empty
// or names nothing, the name at the IDE's cursor. The IDE hands an empty
// %WORD when the cursor stands right after a name at a line's end, where it
// stands after typing one.
std::string WordForRecord(std::string_view given, const ProcedureList& library,
                          const LineList& lines, const CursorPlace& cursor, bool utf8) {
  const auto findsSome = [&](std::string_view word) {
    return !word.empty() && !LookUpName(library, word).indices.empty();
  };
  if (given.starts_with('#') || findsSome(given)) return std::string(given);
  if (cursor.line == 0 || cursor.line > lines.Count()) return std::string(given);
  std::string atCursor = WordAtColumn(lines.At(cursor.line - 1), cursor.column, utf8);
  if (findsSome(atCursor)) return atCursor;
  return given.empty() ? atCursor : std::string(given);
}

// The IDE loads the temp file back as UTF-8 when it starts with a byte order
// mark and as 8-bit text otherwise; text in the other encoding would come back
// as "GrÃ¼ÃŸe".
bool PutInIdeEncoding(ProcedureRecord& record, const SourceLayout& layout,
                      std::string_view sourceFile, std::ostream& err) {
  const IdeEncoding encoding = layout.hasByteOrderMark ? IdeEncoding::Utf8 : IdeEncoding::EightBit;
  auto code = TextInIdeEncoding(record.Code(), encoding);
  if (!code) {
    err << "Die Prozedur \"" << record.Name << "\" enthält Zeichen, die es in der 8-Bit-Kodierung "
        << "(Windows-1252) der Datei \"" << sourceFile << "\" nicht gibt; sie wird nicht "
        << "eingefügt.\n";
    return false;
  }
  record.SetCode(std::move(*code));
  return true;
}

// The library records to insert: with --with-needed, the ones the procedure
// calls that the source lacks, callees first, then the procedure; without,
// the procedure alone, and the missing ones are named.
std::vector<std::size_t> RecordsToInsert(const Invocation& call, const Session& session,
                                         std::size_t index, std::string_view sourceFile) {
  const ProcedureList& library = session.LibraryProcedures;
  NeededProcedures needed = FindNeededProcedures(library, index, session.SourceProcedures);
  if (needed.IsEmpty()) return {index};
  if (!call.args.Has("--with-needed")) {
    call.err << "Die Prozedur \"" << library.At(index).Name << "\" ruft auch "
             << NeededNamesText(library, needed.asFound, needed.asFound.size())
             << " auf, die in der Datei \"" << sourceFile
             << "\" fehlen; --with-needed fügt sie mit ein.\n";
    return {index};
  }
  needed.inOrder.push_back(index);
  return std::move(needed.inOrder);
}

}  // namespace

int RunInsertCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 3, 3); status != kExitSuccess) return status;
  Placement placement;
  if (const int status = ReadPlacement(call, placement); status != kExitSuccess) return status;

  Workspace workspace(call);
  const std::string_view sourceFile = call.args.operands[2];
  if (!LockForChange(workspace, sourceFile, call.err)) return kExitFailure;
  if (!OpenLibrary(workspace, call.args.operands[0], MissingList::IsAnError)) return kExitFailure;

  SourceLayout layout;
  LineEnds ends;
  if (!ReadEditableSource(workspace, sourceFile, layout, call.err, &ends)) return kExitFailure;
  const LineList& lines = workspace.session.SourceLines;
  const ProcedureList& library = workspace.session.LibraryProcedures;
  const std::string word = WordForRecord(call.args.operands[1], library, lines, placement.cursor,
                                         layout.hasByteOrderMark);
  if (word.empty()) {
    call.err << "Es ist kein Name angegeben, und am Cursor steht keiner.\n";
    return kExitFailure;
  }
  std::size_t index = 0;
  if (const int status = SelectRecord(call, library, word, index); status != kExitSuccess) {
    return status;
  }
  const ProcedureRecord& record = library.At(index);

  const std::size_t asked = placement.line != 0 ? placement.line : placement.cursor.line;
  if (asked > lines.Count() + 1) {
    call.err << "Die Datei \"" << sourceFile << "\" hat nur " << lines.Count() << " Zeilen.\n";
    return kExitFailure;
  }
  if (!ScanEditableSource(workspace, sourceFile, call.err)) return kExitFailure;
  if (!call.args.Has("--force") &&
      RefuseDefinedName(workspace.session, record, workspace.syntax, sourceFile, call.err)) {
    return kExitFailure;
  }

  std::size_t before = EndOfCodeLine(lines);
  if (placement.line != 0) before = placement.line;
  if (placement.cursor.line != 0) {
    before =
        InsertionLineAtCursor(lines, workspace.session.SourceProcedures, placement.cursor.line);
  }
  if (workspace.syntax == Syntax::PureBasic) {
    const ModulePlace place = PlaceForModules(lines, record.Name, before);
    before = place.before;
    if (!place.missingModule.empty()) {
      call.err << "Hinweis: " << MissingModuleText(record.Name, place.missingModule) << '\n';
    }
  }
  const std::size_t countBefore = lines.Count();
  // Each block goes in front of the one inserted before it, so the last to
  // go in stands first.
  const std::vector<std::size_t> records =
      RecordsToInsert(call, workspace.session, index, sourceFile);
  for (auto at = records.rbegin(); at != records.rend(); ++at) {
    ProcedureRecord placed = library.At(*at);
    if (call.runByIde && !PutInIdeEncoding(placed, layout, sourceFile, call.err)) {
      return kExitFailure;
    }
    InsertBefore(workspace.session, placed, before);
  }
  const std::string_view mark = layout.hasByteOrderMark ? kByteOrderMark : std::string_view();
  // Only the comment lines at the end, where the editor's settings block
  // stands, are held as one text for the view's numbers to be moved in; the
  // lines above go out one by one, so a large source is never held twice.
  std::size_t tailStart = 0;
  std::string tail(mark);
  if (countBefore == 0) {
    // An empty file takes the program's line ends and keeps ending without one.
    tail += SourceBytesInLayout(lines, SourceLayout{});
  } else {
    EndInsertedLines(ends, std::min(before, countBefore + 1) - 1, lines.Count() - countBefore,
                     layout.lineEnd);
    tailStart = FirstOfTheLastCommentLines(lines);
    if (tailStart > 0) tail.clear();
    tail += JoinWithEnds(lines, ends, tailStart);
  }
  KeepIdeViewAfterInsert(tail, std::min(before, countBefore + 1), lines.Count() - countBefore);
  const ContentPieces pieces = [&](const std::function<void(std::string_view)>& sink) {
    if (tailStart > 0) sink(mark);
    for (std::size_t i = 0; i < tailStart; ++i) {
      sink(lines.At(i));
      if (i < ends.size()) sink(BytesOf(ends[i]));
    }
    sink(tail);
  };
  if (!WriteFileSafely(workspace.session.files, workspace.Absolute(sourceFile), pieces)) {
    call.err << "Die Datei \"" << sourceFile << "\" kann nicht geschrieben werden.\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace quill::cli
