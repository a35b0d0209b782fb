#include "ui/ListActions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "library/ListLimits.h"
#include "library/ListMask.h"
#include "library/NameLookup.h"
#include "library/ProcedureCopy.h"
#include "platform/Prompts.h"
#include "platform/VisibleText.h"
#include "source/IdeEncoding.h"
#include "source/IdeOptionsCursor.h"
#include "source/ModulePlaces.h"
#include "source/NeededProcedures.h"
#include "source/ProcedureBlocks.h"
#include "source/SourceBuffer.h"
#include "ui/CalledProcedures.h"
#include "ui/ControlIds.h"
#include "ui/DescriptionDialog.h"
#include "ui/ListViews.h"

namespace quill {

namespace {

bool IsRecordRow(int row, const ProcedureList& list) {
  return row >= 0 && static_cast<std::size_t>(row) < list.Count();
}

// Both removal questions default to "Nein": with the Delete key at hand,
// Delete and Enter must never empty a list or cut text out of the source.
bool ConfirmRemoval(UiContext& ui, const std::string& name) {
  return AskUser(ui.session.dialogs, "Wirklich löschen?",
                 "Wollen sie die Prozedur \"" + ShownName(name) + "\" wirklich löschen?",
                 Buttons::YesNoDefaultNo, Icon::Question) == Answer::Yes;
}

bool ConfirmRemovalFromSourceText(UiContext& ui) {
  return AskUser(ui.session.dialogs, "In Quellcode löschen?",
                 "Wollen sie die Prozedur auch im Quellcode löschen?", Buttons::YesNoDefaultNo,
                 Icon::Question) == Answer::Yes;
}

// Deletes the current record, rebuilds its list view and selects the row that
// took its place, or the new last row.
void DeleteCurrentAndReselect(UiContext& ui, ProcedureList& list, int listMask, int listView) {
  auto index = list.CurrentIndex();
  list.DeleteCurrent();
  RefreshListViews(ui, listMask);
  if (index >= static_cast<std::ptrdiff_t>(list.Count())) --index;
  SelectListItem(ui, listView, static_cast<int>(index));
  ui.toolkit.SetFocus(listView);
}

// Whether the source already has a procedure that PureBasic would take for
// the record's (a second one would stop the source from compiling), by the
// names their code defines, not the Names made unique in a list. A module's
// procedure carries its module in the name ("M::X"), so whole names compared
// as PureBasic compares them meet only inside the same module, or outside
// any; the looser lookup of a name a person types would take "X" for "M::X".
bool SourceDefines(const ProcedureList& source, const ProcedureRecord& record) {
  const std::string name = DefinedProcedureName(record);
  for (std::size_t i = 0; i < source.Count(); ++i) {
    if (IsSamePureBasicName(DefinedProcedureName(source.At(i)), name)) return true;
  }
  return false;
}

// Asked before any other question of ">>": the default keeps the source as it is.
bool ConfirmSecondDefinition(UiContext& ui, const std::string& name) {
  return AskUser(ui.session.dialogs, "Trotzdem einfügen?",
                 "Der Quellcode enthält schon eine Prozedur \"" + ShownName(name) +
                     "\". Trotzdem einfügen?",
                 Buttons::YesNoDefaultNo, Icon::Question) == Answer::Yes;
}

// Where the blocks went in, in the order they went in, each in the text as it
// stood just before it.
struct InsertedBlock {
  std::size_t before;
  std::size_t count;
};

// Places the library records `records` (callees first, the selected one
// last) one after another where ">>" places one, all or none: when one cannot
// be placed, those already placed are taken out again, the source is as it
// was, and the message names the one that could not go.
// `notes` collects what the person is told once the records stand: those of
// a module the source does not have.
// Run by the IDE, each record goes in in the IDE's encoding of the source,
// and once all stand the IDE's cursor, first line and markers move with them.
bool PlaceLibraryRecords(UiContext& ui, const RecordsToCopy& records, std::string& notes) {
  Session& session = ui.session;
  ProcedureList& source = session.SourceProcedures;
  int row = GetSelectedItem(ui, SourceListView);
  const IdeEncoding encoding = IdeEncodingOf(session.SourceLines);
  std::vector<std::size_t> placed;
  std::vector<InsertedBlock> inserted;
  const auto takeOutAgain = [&] {
    for (auto undo = placed.rbegin(); undo != placed.rend(); ++undo) {
      RemoveProcedureLines(session.SourceLines, source, *undo, &session.SourceLineEnds);
      source.MakeCurrent(static_cast<std::ptrdiff_t>(*undo));
      source.DeleteCurrent();
    }
  };
  for (const std::size_t record : records) {
    ProcedureRecord copy = CopyOfProcedure(session.LibraryProcedures.At(record));
    if (session.RunByIde && !PutCodeInIdeEncoding(copy, encoding)) {
      takeOutAgain();
      ShowInsertRefused(ui, EightBitRefusal(ShownName(copy.Name), session.SourcePath), records);
      return false;
    }
    const BlockPlacement placement = PlaceProcedureBlock(
        session.SourceLines, source, row, copy, session.SourceSyntax, &session.SourceLineEnds);
    if (placement.outcome != BlockPlacement::Outcome::Placed) {
      takeOutAgain();
      ShowInsertRefused(ui, PlacementRefusalShown(copy.Name, placement), records);
      return false;
    }
    placed.push_back(placement.index);
    const ProcedureRecord& block = source.At(placement.index);
    inserted.push_back({static_cast<std::size_t>(block.BlockFirstLine),
                        static_cast<std::size_t>(block.BlockLineCount)});
    if (!placement.missingModule.empty()) {
      if (!notes.empty()) notes += "\r\r";
      notes += MissingModuleText(copy.Name, placement.missingModule);
    }
    // The next one goes right behind it: before the same procedure, or again
    // at the end.
    row = static_cast<int>(placement.index) + 1;
  }
  if (session.RunByIde) {
    for (const InsertedBlock& block : inserted) {
      KeepIdeViewAfterInsert(session.SourceLines, session.SourceLineEnds, block.before,
                             block.count);
    }
  }
  return true;
}

}  // namespace

void ShowInsertRefused(UiContext& ui, const std::string& why, const RecordsToCopy& records) {
  std::string text = why;
  if (records.size() > 1) {
    text += "\r\rDaher wurde auch \"" +
            ShownName(ui.session.LibraryProcedures.At(records.back()).Name) +
            "\" mit den Prozeduren, die es aufruft, nicht eingefügt.";
  }
  ShowError(ui.session.dialogs, "Fehler!", text);
}

std::string PlacementRefusalShown(const std::string& name, const BlockPlacement& placement) {
  BlockPlacement shown = placement;
  shown.blockingName = ShownName(placement.blockingName);
  return PlacementRefusal(ShownName(name), shown);
}

void EditLibraryDescription(UiContext& ui) {
  ProcedureList& library = ui.session.LibraryProcedures;
  const int row = GetSelectedItem(ui, LibraryListView);
  if (!IsRecordRow(row, library)) return;
  library.MoveToIndex(row);
  ProcedureRecord& record = library.Current();
  record.Description = EditDescription(ui, record.Description, record.Name);
  RefreshListViews(ui, kLibraryMask);
}

void EditSourceDescription(UiContext& ui) {
  ProcedureList& source = ui.session.SourceProcedures;
  const int row = GetSelectedItem(ui, SourceListView);
  if (!IsRecordRow(row, source)) return;
  source.MoveToIndex(row);
  ProcedureRecord& record = source.Current();
  record.Description = EditDescription(ui, record.Description, record.Name);
  RefreshListViews(ui, kSourceMask);
}

void RemoveLibraryProcedure(UiContext& ui) {
  ProcedureList& library = ui.session.LibraryProcedures;
  const int row = GetSelectedItem(ui, LibraryListView);
  if (!IsRecordRow(row, library)) return;
  library.MoveToIndex(row);
  if (!ConfirmRemoval(ui, library.Current().Name)) return;
  DeleteCurrentAndReselect(ui, library, kLibraryMask, LibraryListView);
}

void RemoveSourceProcedure(UiContext& ui) {
  ProcedureList& source = ui.session.SourceProcedures;
  const int row = GetSelectedItem(ui, SourceListView);
  if (!IsRecordRow(row, source)) return;
  source.MoveToIndex(row);
  if (!ConfirmRemoval(ui, source.Current().Name)) return;
  if (ConfirmRemovalFromSourceText(ui)) {
    // Whole lines would take the statements of others along.
    if (source.Current().SharedLine != 0) {
      ShowError(ui.session.dialogs, "Fehler!", SharedLineText(source.Current()));
      return;
    }
    RemoveProcedureLines(ui.session.SourceLines, source, static_cast<std::size_t>(row),
                         &ui.session.SourceLineEnds);
    source.MakeCurrent(row);
  }
  DeleteCurrentAndReselect(ui, source, kSourceMask, SourceListView);
}

void CopyToLibrary(UiContext& ui) {
  ProcedureList& source = ui.session.SourceProcedures;
  ProcedureList& library = ui.session.LibraryProcedures;
  const int row = GetSelectedItem(ui, SourceListView);
  if (!IsRecordRow(row, source)) return;
  const RecordsToCopy records = AskForCalledProcedures(ui, source, static_cast<std::size_t>(row),
                                                       library, CopyTarget::Library);
  source.MoveToIndex(row);
  if (records.empty()) return;
  std::vector<ProcedureRecord> copies;
  for (const std::size_t record : records) copies.push_back(CopyOfProcedure(source.At(record)));
  if (const std::string why = LimitCrossedByAdding(library.Count(), copies); !why.empty()) {
    ShowError(ui.session.dialogs, "Fehler!",
              "Die Prozedur \"" + ShownName(copies.back().Name) +
                  "\" kann nicht in die Prozeduren-Liste übernommen werden.\r\r" + why);
    return;
  }
  // All of them before the selected library row (or at the top), callees
  // first, as ">>" puts them into the source.
  library.MoveToIndex(GetSelectedItem(ui, LibraryListView));
  library.InsertBeforeCurrent(std::move(copies.front()));
  for (std::size_t i = 1; i < copies.size(); ++i) library.AddAfterCurrent(std::move(copies[i]));
  RefreshListViews(ui, kLibraryMask);
  ui.toolkit.SetFocus(SourceListView);
  SelectListItem(ui, SourceListView, static_cast<int>(source.CurrentIndex()));
}

void CopyToSource(UiContext& ui) {
  Session& session = ui.session;
  ProcedureList& library = session.LibraryProcedures;
  ProcedureList& source = session.SourceProcedures;
  const int row = GetSelectedItem(ui, LibraryListView);
  if (!IsRecordRow(row, library)) return;
  library.MoveToIndex(row);
  if (!MayGoIntoSource(ui, library.Current())) return;

  const RecordsToCopy records = AskForCalledProcedures(ui, library, static_cast<std::size_t>(row),
                                                       source, CopyTarget::Source);
  std::string notes;
  if (records.empty() || !PlaceLibraryRecords(ui, records, notes)) return;

  RefreshListViews(ui, kSourceMask);
  if (!notes.empty()) AskUser(session.dialogs, "Hinweis", notes, Buttons::Ok, Icon::Information);
  ui.toolkit.SetFocus(LibraryListView);
  SelectListItem(ui, LibraryListView, static_cast<int>(library.CurrentIndex()));
}

bool MayGoIntoSource(UiContext& ui, const ProcedureRecord& record) {
  return !SourceDefines(ui.session.SourceProcedures, record) ||
         ConfirmSecondDefinition(ui, record.Name);
}

}  // namespace quill
