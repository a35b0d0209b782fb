/*
 * Runs one search-and-insert pass on a single source file: the command line becomes a PickRequest,
 * the source and the library are loaded into the session, and a small event loop drives the search
 * window until a hit is chosen or the user cancels. The search window's handlers report a choice
 * through ui.pickedRecord, which the loop takes and clears. The chosen blocks are placed in the
 * session's lines first and the file is written once at the end, so a refusal on the way leaves it
 * as it was.
 */
#include "ui/Picker.h"

#include <string_view>
#include <vector>

#include "app/FailedSave.h"
#include "app/SettingsStore.h"
#include "library/NameLookup.h"
#include "library/ProcedureListFile.h"
#include "platform/InputReader.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "platform/VisibleText.h"
#include "source/IdeEncoding.h"
#include "source/IdeOptionsCursor.h"
#include "source/ModulePlaces.h"
#include "source/ProcedureBlocks.h"
#include "source/ProcedurePlaces.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceLayout.h"
#include "source/SourceWriter.h"
#include "ui/CalledProcedures.h"
#include "ui/ControlIds.h"
#include "ui/ListActions.h"
#include "ui/SearchWindow.h"
#include "ui/UiContext.h"

namespace quill {
namespace {

constexpr std::string_view kErrorTitle = "Fehler!";

// Fills the session's source lines, their line ends and the procedures found in them. Unreadable
// files and files with NUL bytes are turned away before the session's lists are touched.
bool ReadSource(Session& session, const std::string& path) {
  std::string bytes;
  if (ReadWholeFile(session.files, path, bytes) != ReadStatus::Complete) {
    ShowError(session.dialogs, kErrorTitle,
              "Die Datei \"" + path + "\" kann nicht gelesen werden.");
    return false;
  }
  if (bytes.find('\0') != std::string::npos) {
    ShowError(session.dialogs, kErrorTitle,
              "Die Datei \"" + path + "\" enthält NUL-Bytes und wird nicht verändert.");
    return false;
  }
  // Taken before the move below, after which the content of bytes can no longer be relied on.
  const bool empty = bytes.empty();
  SplitSourceBytes(std::move(bytes), session.SourceLines, &session.SourceLineEnds);
  // An empty file has to count as zero lines, since the cursor check and the placement work from
  // the line count.
  if (empty) {
    session.SourceLines.Clear();
    session.SourceLineEnds.Clear();
  }
  return ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource,
                        session.dialogs, session.SourceSyntax);
}

// The word for the field: the one given, or, when that is empty or names
// nothing, the name at the IDE's cursor, as the insert tool takes it.
std::string FieldWord(const Session& session, const PickRequest& request, bool utf8) {
  const auto findsSome = [&](std::string_view word) {
    return !word.empty() && !LookUpName(session.LibraryProcedures, word).indices.empty();
  };
  if (findsSome(request.word)) return request.word;
  const LineList& lines = session.SourceLines;
  if (request.at.line == 0 || request.at.line > lines.Count()) return request.word;
  std::string atCursor = WordAtColumn(lines.At(request.at.line - 1), request.at.column, utf8);
  // If "Foo" was given but is unknown and the cursor stands on a known "Bar", the field gets
  // "Bar"; if both are unknown it keeps "Foo". Without a given word the cursor's word is used even
  // when it finds nothing.
  return findsSome(atCursor) || request.word.empty() ? atCursor : request.word;
}

// The chosen record and those it brings along, placed as the insert tool
// places them, then the file written with each line's own line end and the
// IDE's view kept on its lines. False, with the reason shown and the file
// untouched, when one of them cannot go in.
bool InsertAndWrite(UiContext& ui, const std::string& path, std::size_t line,
                    const std::vector<std::size_t>& records, bool utf8) {
  Session& session = ui.session;
  // Stays the same for all blocks: each new one pushes those placed earlier further down.
  std::size_t before = EndOfCodeLine(session.SourceLines);
  if (line != 0) {
    before = InsertionLineAtCursor(session.SourceLines, session.SourceProcedures, line);
  }
  struct Inserted {
    std::size_t before;
    std::size_t count;
  };
  std::vector<Inserted> inserted;
  std::string notes;
  // Each block goes in front of the one inserted before it, so the last to
  // go in stands first.
  for (auto at = records.rbegin(); at != records.rend(); ++at) {
    // A copy, so that the change of encoding below does not reach the library's own record.
    ProcedureRecord placed = session.LibraryProcedures.At(*at);
    if (session.RunByIde &&
        !PutCodeInIdeEncoding(placed, utf8 ? IdeEncoding::Utf8 : IdeEncoding::EightBit)) {
      ShowInsertRefused(ui, EightBitRefusal(ShownName(placed.Name), path), records);
      return false;
    }
    const BlockPlacement outcome =
        PlaceProcedureBlockBeforeLine(session.SourceLines, session.SourceProcedures, before, placed,
                                      session.SourceSyntax, &session.SourceLineEnds);
    if (outcome.outcome != BlockPlacement::Outcome::Placed) {
      ShowInsertRefused(ui, PlacementRefusalShown(placed.Name, outcome), records);
      return false;
    }
    // The block's position as it stands right after this insertion; later insertions may shift it.
    const ProcedureRecord& block = session.SourceProcedures.At(outcome.index);
    inserted.push_back({static_cast<std::size_t>(block.BlockFirstLine),
                        static_cast<std::size_t>(block.BlockLineCount)});
    if (!outcome.missingModule.empty()) {
      if (!notes.empty()) notes += "\r\r";
      notes += MissingModuleText(placed.Name, outcome.missingModule);
    }
  }
  // Only the closing lines, where the IDE keeps its view, are built as one
  // text; a source at the format's limit is not held a second time whole.
  const auto keepIdeView = [&inserted](std::string& closingLines) {
    // Replayed in the order of insertion, because each position counts the lines as they were once
    // the earlier blocks had gone in.
    for (const Inserted& block : inserted) {
      KeepIdeViewAfterInsert(closingLines, block.before, block.count);
    }
  };
  if (WriteSourceEditingClosingLines(
          session.SourceLines, session.Env(), path,
          SourceWriting{SourceWriteRule::KeepLineEnds, &session.SourceLineEnds},
          keepIdeView) == 0) {
    std::string text = "Die Datei \"" + path + "\" kann nicht geschrieben werden.";
    if (const std::string why = LastFailureReason(session); !why.empty()) text += "\r\r" + why;
    ShowError(session.dialogs, kErrorTitle, text);
    return false;
  }
  // Held back until the write has succeeded, so no note speaks of blocks that never reached the
  // file.
  if (!notes.empty()) AskUser(session.dialogs, "Hinweis", notes, Buttons::Ok, Icon::Information);
  return true;
}

}  // namespace

// There are three outcomes: nothing for a call without --pick, a request with error filled in,
// which may be only partly set and must not be run, and a complete request. The error text is not
// cleared here, so the caller passes an empty one.
std::optional<PickRequest> PickOfTheCommandLine(int argc, const char* const* argv,
                                                std::string& error) {
  if (argc < 2 || std::string_view(argv[1]) != "--pick") return std::nullopt;
  PickRequest request;
  std::vector<std::string_view> files;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    const bool takesValue = word == "--word" || word == "--at" || word == "--syntax";
    // Checked before the branches below step i forward, which would otherwise read past the last
    // argument.
    if (takesValue && i + 1 >= argc) {
      error = std::string(word) + " verlangt einen Wert.";
      return request;
    }
    if (word == "--word") {
      request.word = argv[++i];
    } else if (word == "--syntax") {
      request.syntax = ParseSyntax(argv[++i]);
      if (!request.syntax) {
        error = "--syntax verlangt strict oder purebasic.";
        return request;
      }
    } else if (word == "--at") {
      request.at = ParseCursorPlace(argv[++i]);
      if (request.at.line == 0) {
        error = "--at verlangt eine Stelle ZEILE oder ZEILExSPALTE, ab 1.";
        return request;
      }
    } else {
      // An unknown option also ends up here, so "--foo a.pb" counts as two files and is refused
      // below.
      files.push_back(word);
    }
  }
  if (files.size() != 1) {
    error = "--pick verlangt genau eine PureBasic-Datei.";
    return request;
  }
  request.file = ResolvePath(WorkingFolder(), files.front());
  return request;
}

int RunPicker(Session& session, Toolkit& toolkit, const PickRequest& request) {
  session.SettingsPath = session.ProgramDir + "Quillstash.ini";
  // Set before the settings are read, so that a library named there takes precedence over this
  // one.
  session.ProcedureFile = session.ProgramDir + "Procedures.proc";
  ReadSettings(session);
  // After the settings, to override them, and before ReadSource, whose scan uses this syntax.
  if (request.syntax) session.SourceSyntax = *request.syntax;
  if (!ReadSource(session, request.file)) return 1;
  // A missing library is no error: the window then opens with nothing to find. One that exists but
  // cannot be loaded ends the run.
  if (session.files.Query(session.ProcedureFile).kind != PathKind::Missing &&
      LoadProcedureList(session.LibraryProcedures, session.Env(), session.ProcedureFile, 1) == 0) {
    return 1;
  }
  const LineList& lines = session.SourceLines;
  const bool utf8 = IdeEncodingOf(lines) == IdeEncoding::Utf8;
  // One line past the end is allowed: a file of 10 lines takes 11 and refuses 12.
  if (request.at.line > lines.Count() + 1) {
    ShowError(
        session.dialogs, kErrorTitle,
        "Die Datei \"" + request.file + "\" hat nur " + std::to_string(lines.Count()) + " Zeilen.");
    return 1;
  }

  UiContext ui(session, toolkit);
  // Set before the loop, as the search window's handlers then report the choice instead of copying
  // through the main window, which does not exist here.
  ui.picking = true;
  if (!OpenPickerWindow(ui, FieldWord(session, request, utf8))) return 1;
  int status = 0;
  for (;;) {
    UpdateSearchWindow(ui);
    Event event;
    // A search may have taken this event from the queue while collecting typed keys; it comes
    // before any new one, or it would be lost or out of turn.
    if (ui.heldEvent) {
      event = *ui.heldEvent;
      ui.heldEvent.reset();
    } else {
      event = toolkit.WaitEvent();
    }
    ui.actionWindow = event.window;
    if (event.kind == EventKind::CloseRequest) break;
    if (event.kind == EventKind::Shortcut && event.shortcut == Shortcut::Escape) break;
    if (event.kind != EventKind::Control || event.window != SearchWindow) continue;
    HandleSearchWindowEvent(ui, event);
    if (ui.pickedRecord < 0) continue;
    const auto picked = static_cast<std::size_t>(ui.pickedRecord);
    // Cleared before the questions, so that after a "no" the next event does not bring the same
    // choice up again.
    ui.pickedRecord = -1;
    // As ">>" asks: whether a second one of the name may go in, and about
    // the procedures it calls that the source lacks.
    if (!MayGoIntoSource(ui, session.LibraryProcedures.At(picked))) continue;
    const RecordsToCopy records = AskForCalledProcedures(
        ui, session.LibraryProcedures, picked, session.SourceProcedures, CopyTarget::Source);
    // Nothing to copy means the insert was called off; the window stays open for another choice.
    if (records.empty()) continue;
    // The first attempt ends the run whether it succeeds or not; cancelling leaves the status at
    // 0.
    status = InsertAndWrite(ui, request.file, request.at.line, records, utf8) ? 0 : 1;
    break;
  }
  toolkit.CloseWindow(SearchWindow);
  return status;
}

}  // namespace quill
