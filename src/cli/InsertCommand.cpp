#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "cli/EditableSource.h"
#include "cli/Workspace.h"
#include "library/NameLookup.h"
#include "platform/Prompts.h"
#include "platform/SafeWrite.h"
#include "source/CursorLine.h"
#include "source/DefinedNames.h"
#include "source/IdeEncoding.h"
#include "source/IdeOptionsCursor.h"
#include "source/ModulePlaces.h"
#include "source/NeededProcedures.h"
#include "source/ProcedureBlocks.h"
#include "source/ProcedurePlaces.h"
#include "source/SourceLayout.h"
#include "source/SourceLines.h"
#include "source/SourceWriter.h"

namespace quill::cli {
namespace {

// The --line value; 0 when it is no line number.
std::size_t ParseLineNumber(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return 0;
  return number;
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
bool PutInIdeEncoding(ProcedureRecord& record, bool utf8, std::string_view sourceFile,
                      std::ostream& err) {
  if (PutCodeInIdeEncoding(record, utf8 ? IdeEncoding::Utf8 : IdeEncoding::EightBit)) return true;
  err << EightBitRefusal(record.Name, sourceFile) << '\n';
  return false;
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

  if (!ReadEditableSource(workspace, sourceFile, call.err)) return kExitFailure;
  Session& session = workspace.session;
  const LineList& lines = session.SourceLines;
  const bool utf8 = IdeEncodingOf(lines) == IdeEncoding::Utf8;
  const ProcedureList& library = workspace.session.LibraryProcedures;
  const std::string word =
      WordForRecord(call.args.operands[1], library, lines, placement.cursor, utf8);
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
      RefuseDefinedName(session, record, workspace.syntax, sourceFile, call.err)) {
    return kExitFailure;
  }

  std::size_t before = EndOfCodeLine(lines);
  if (placement.line != 0) before = placement.line;
  if (placement.cursor.line != 0) {
    before = InsertionLineAtCursor(lines, session.SourceProcedures, placement.cursor.line);
  }
  // The desktop program's ">>" places by the same function, with the same
  // module rules, so both refuse the same places with the same words. Each
  // block goes in front of the one inserted before it, so the last to go in
  // stands first.
  const std::vector<std::size_t> records = RecordsToInsert(call, session, index, sourceFile);
  struct Inserted {
    std::size_t before;
    std::size_t count;
  };
  std::vector<Inserted> inserted;
  for (auto at = records.rbegin(); at != records.rend(); ++at) {
    ProcedureRecord placed = library.At(*at);
    if (call.runByIde && !PutInIdeEncoding(placed, utf8, sourceFile, call.err)) {
      return kExitFailure;
    }
    const BlockPlacement outcome =
        PlaceProcedureBlockBeforeLine(session.SourceLines, session.SourceProcedures, before, placed,
                                      workspace.syntax, &session.SourceLineEnds);
    if (outcome.outcome == BlockPlacement::Outcome::Placed) {
      const ProcedureRecord& block = session.SourceProcedures.At(outcome.index);
      inserted.push_back({static_cast<std::size_t>(block.BlockFirstLine),
                          static_cast<std::size_t>(block.BlockLineCount)});
      if (!outcome.missingModule.empty()) {
        call.err << "Hinweis: " << MissingModuleText(placed.Name, outcome.missingModule) << '\n';
      }
      continue;
    }
    workspace.dialogs.SetContext(sourceFile);
    ShowError(workspace.dialogs, "Fehler!", PlacementRefusal(placed.Name, outcome));
    workspace.dialogs.SetContext("");
    call.err << "Die Datei \"" << sourceFile << "\" wird nicht verändert.\n";
    return kExitFailure;
  }
  // Each insert moves the IDE's view in the text as it stood just before it.
  const auto keepIdeView = [&inserted](std::string& closingLines) {
    for (const Inserted& block : inserted) {
      KeepIdeViewAfterInsert(closingLines, block.before, block.count);
    }
  };
  if (WriteSourceEditingClosingLines(
          session.SourceLines, session.Env(), workspace.Absolute(sourceFile),
          SourceWriting{SourceWriteRule::KeepLineEnds, &session.SourceLineEnds},
          keepIdeView) == 0) {
    ReportUnwritten(workspace.session.files, sourceFile, call.err);
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace quill::cli
