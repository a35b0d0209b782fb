#include "ui/ListActions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "library/ListLimits.h"
#include "library/NameLookup.h"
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

// The record's fields that travel between the two lists; position, block and
// description stay behind.
ProcedureRecord CopyOfProcedure(const ProcedureRecord& record) {
  ProcedureRecord copy;
  copy.Name = record.Name;
  copy.LineCount = record.LineCount;
  copy.Parameters = record.Parameters;
  copy.Code = record.Code;
  return copy;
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

// Whether the source already has a procedure that PureBasic would take for
// `name` (a second one would stop the source from compiling). A module's
// procedure carries its module in the name ("M::X"), so whole names compared
// as PureBasic compares them meet only inside the same module, or outside
// any; the looser lookup of a name a person types would take "X" for "M::X".
bool SourceDefines(const ProcedureList& source, std::string_view name) {
  for (std::size_t i = 0; i < source.Count(); ++i) {
    if (IsSamePureBasicName(source.At(i).Name, name)) return true;
  }
  return false;
}

// Asked before any other question of ">>": the default keeps the source as it is.
bool ConfirmSecondDefinition(UiContext& ui, const std::string& name) {
  return AskUser(ui.session.dialogs, "Trotzdem einfügen?",
                 "Der Quellcode enthält schon eine Prozedur \"" + name + "\". Trotzdem einfügen?",
                 Buttons::YesNoDefaultNo, Icon::Question) == Answer::Yes;
}

// Why ">>" put nothing into the source.
void ShowPlacementRefused(UiContext& ui, const std::string& name, const BlockPlacement& placement) {
  std::string text = "Die Prozedur \"" + name + "\" kann dort nicht eingefügt werden.\r\r";
  if (placement.outcome == BlockPlacement::Outcome::HoldsSettingsMarker) {
    text += "Sie enthält eine Zeile, die mit \"" + std::string(kSettingsMarker) +
            "\" beginnt; alles ab dieser Zeile würde im Quellcode nicht gespeichert.";
  } else {
    text += "Die Prozedur \"" + placement.blockingName +
            "\" reicht bis in die Editor-Einstellungen am Ende des Quellcodes; eine Prozedur "
            "dahinter würde nicht gespeichert.\r\rWählen sie eine andere Stelle.";
  }
  ShowError(ui.session.dialogs, "Fehler!", text);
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
    RemoveProcedureLines(ui.session.SourceLines, source, static_cast<std::size_t>(row));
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
  if (SourceDefines(source, library.Current().Name) &&
      !ConfirmSecondDefinition(ui, library.Current().Name)) {
    return;
  }

  const BlockPlacement placement =
      PlaceProcedureBlock(session.SourceLines, source, GetSelectedItem(ui, SourceListView),
                          CopyOfProcedure(library.Current()));
  if (placement.outcome != BlockPlacement::Outcome::Placed) {
    ShowPlacementRefused(ui, library.Current().Name, placement);
    return;
  }

  RefreshListViews(ui, kSourceMask);
  ui.toolkit.SetFocus(LibraryListView);
  SelectListItem(ui, LibraryListView, static_cast<int>(library.CurrentPosition()) - 1);
}

}  // namespace quill
