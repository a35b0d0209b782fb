#include "ui/ListActions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "library/ListLimits.h"
#include "library/ProcedureCopy.h"
#include "platform/Prompts.h"
#include "source/ProcedureBlocks.h"
#include "source/SourceBuffer.h"
#include "ui/ControlIds.h"
#include "ui/DescriptionDialog.h"
#include "ui/ListViews.h"

namespace quill {

namespace {

bool IsRecordRow(int row, const ProcedureList& list) {
  return row >= 0 && static_cast<std::size_t>(row) < list.Count();
}

bool ConfirmRemoval(UiContext& ui, const std::string& name) {
  return AskUser(ui.session.dialogs, "Wirklich löschen?",
                 "Wollen sie die Prozedur \"" + name + "\" wirklich löschen?", Buttons::YesNo,
                 Icon::Question) == Answer::Yes;
}

bool ConfirmRemovalFromSourceText(UiContext& ui) {
  return AskUser(ui.session.dialogs, "In Quellcode löschen?",
                 "Wollen sie die Prozedur auch im Quellcode löschen?", Buttons::YesNo,
                 Icon::Question) == Answer::Yes;
}

// Deletes the current record, rebuilds its list view and selects the row that
// took its place, or the new last row.
void DeleteCurrentAndReselect(UiContext& ui, ProcedureList& list, int listMask, int listView) {
  auto position = list.CurrentPosition();
  list.DeleteCurrent();
  RefreshListViews(ui, listMask);
  if (list.Count() < position) --position;
  SelectListItem(ui, listView, static_cast<int>(position) - 1);
  ui.toolkit.SetFocus(listView);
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
  source.MoveToIndex(row);
  ProcedureRecord copy = CopyOfProcedure(source.Current());
  if (const std::string why = LimitCrossedByAdding(library.Count(), {copy}); !why.empty()) {
    ShowError(ui.session.dialogs, "Fehler!",
              "Die Prozedur \"" + copy.Name +
                  "\" kann nicht in die Prozeduren-Liste übernommen werden.\r\r" + why);
    return;
  }
  library.MoveToIndex(GetSelectedItem(ui, LibraryListView));
  library.InsertBeforeCurrent(std::move(copy));
  RefreshListViews(ui, kLibraryMask);
  ui.toolkit.SetFocus(SourceListView);
  SelectListItem(ui, SourceListView, static_cast<int>(source.CurrentPosition()) - 1);
}

void CopyToSource(UiContext& ui) {
  Session& session = ui.session;
  ProcedureList& library = session.LibraryProcedures;
  ProcedureList& source = session.SourceProcedures;
  const int row = GetSelectedItem(ui, LibraryListView);
  if (!IsRecordRow(row, library)) return;
  library.MoveToIndex(row);

  const BlockPlacement placement =
      PlaceProcedureBlock(session.SourceLines, source, GetSelectedItem(ui, SourceListView),
                          CopyOfProcedure(library.Current()), &session.SourceLineEnds);
  if (placement.outcome != BlockPlacement::Outcome::Placed) {
    ShowError(session.dialogs, "Fehler!", PlacementRefusal(library.Current().Name, placement));
    return;
  }

  RefreshListViews(ui, kSourceMask);
  ui.toolkit.SetFocus(LibraryListView);
  SelectListItem(ui, LibraryListView, static_cast<int>(library.CurrentPosition()) - 1);
}

}  // namespace quill
