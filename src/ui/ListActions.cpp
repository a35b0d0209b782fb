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

// Why ">>" put nothing into the source. `caller`: the procedure that the
// refused one was to come along with, when it was one of several.
void ShowPlacementRefused(UiContext& ui, const std::string& name, const BlockPlacement& placement,
                          const std::string& caller) {
  // Huge names are cut to what a screen shows.
  BlockPlacement shown = placement;
  shown.blockingName = ShownName(placement.blockingName);
  std::string text = PlacementRefusal(ShownName(name), shown);
  if (!caller.empty()) {
    text += "\r\rDaher wurde auch \"" + ShownName(caller) +
            "\" mit den Prozeduren, die es aufruft, nicht eingefügt.";
  }
  ShowError(ui.session.dialogs, "Fehler!", text);
}

// Places the library records `records` (callees first, the selected one
// last) one after another where ">>" places one, all or none: when one cannot
// be placed, those already placed are taken out again, the source is as it
// was, and the message names the one that could not go.
// `notes` collects what the person is told once the records stand: those of
// a module the source does not have.
bool PlaceLibraryRecords(UiContext& ui, const RecordsToCopy& records, std::string& notes) {
  Session& session = ui.session;
  ProcedureList& source = session.SourceProcedures;
  int row = GetSelectedItem(ui, SourceListView);
  std::vector<std::size_t> placed;
  for (const std::size_t record : records) {
    const ProcedureRecord& copy = session.LibraryProcedures.At(record);
    const BlockPlacement placement =
        PlaceProcedureBlock(session.SourceLines, source, row, CopyOfProcedure(copy),
                            session.SourceSyntax, &session.SourceLineEnds);
    if (placement.outcome != BlockPlacement::Outcome::Placed) {
      for (auto undo = placed.rbegin(); undo != placed.rend(); ++undo) {
        RemoveProcedureLines(session.SourceLines, source, *undo, &session.SourceLineEnds);
        source.MakeCurrent(static_cast<std::ptrdiff_t>(*undo));
        source.DeleteCurrent();
      }
      ShowPlacementRefused(
          ui, copy.Name, placement,
          records.size() > 1 ? session.LibraryProcedures.At(records.back()).Name : std::string());
      return false;
    }
    placed.push_back(placement.index);
    if (!placement.missingModule.empty()) {
      if (!notes.empty()) notes += "\r\r";
      notes += MissingModuleText(copy.Name, placement.missingModule);
    }
    // The next one goes right behind it: before the same procedure, or again
    // at the end.
    row = static_cast<int>(placement.index) + 1;
  }
  return true;
}

}  // namespace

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
