/*
 * Turns an event of either list view into an action on that view's list. Activation and the Delete
 * key go straight to the actions, while the context menu first lets the person choose a command,
 * which then reaches the same actions. The list view's id picks library or source throughout; the
 * selected row is not passed on, as the list actions read it again and ignore one that holds no
 * record.
 */
#include "ui/ListViewCommands.h"

#include <cstddef>
#include <vector>

#include "app/SourceRescan.h"
#include "library/ListMask.h"
#include "ui/ControlIds.h"
#include "ui/ListActions.h"
#include "ui/ListViews.h"
#include "ui/SearchWindow.h"

namespace quill {

namespace {

// The source view shows one row more than its list has records: with 5 procedures row 5 is the
// empty end row, so it counts as no record, as does -1 for no selection.
bool IsRecordSelected(UiContext& ui, int listView) {
  const ProcedureList& list =
      listView == LibraryListView ? ui.session.LibraryProcedures : ui.session.SourceProcedures;
  const int row = GetSelectedItem(ui, listView);
  return row >= 0 && static_cast<std::size_t>(row) < list.Count();
}

void EditDescription(UiContext& ui, int listView) {
  if (listView == LibraryListView) {
    EditLibraryDescription(ui);
  } else {
    EditSourceDescription(ui);
  }
}

void Remove(UiContext& ui, int listView) {
  if (listView == LibraryListView) {
    RemoveLibraryProcedure(ui);
  } else {
    RemoveSourceProcedure(ui);
  }
}

// The other reading, and the source's lines read by it at once, as at
// start-up; the settings keep it at exit.
void SwitchSourceSyntax(UiContext& ui) {
  Session& session = ui.session;
  session.SourceSyntax =
      session.SourceSyntax == Syntax::PureBasic ? Syntax::Strict : Syntax::PureBasic;
  RescanSource(session);
  // The view keeps the row count it was last given, so it must be rebuilt after the rescan; no row
  // is selected afterwards.
  RefreshListViews(ui, kSourceMask);
}

void ShowContextMenu(UiContext& ui, int listView) {
  const bool isLibrary = listView == LibraryListView;
  const bool selected = IsRecordSelected(ui, listView);
  // Each entry says what it does; the button it stands for follows in brackets.
  std::vector<MenuItem> items = {
      {CopyCommand,
       isLibrary ? "In &Quellcode einfügen (>>)" : "In die &Prozeduren-Liste übernehmen (<<)",
       selected},
      {RemoveCommand, "&Entfernen", selected},
      {DescriptionCommand, "&Beschreibung…", selected},
      {SearchCommand, "&Suchen…", true},
  };
  if (!isLibrary) {
    items.push_back({SyntaxCommand, "PureBasic-&Regeln beim Lesen", true, true,
                     ui.session.SourceSyntax == Syntax::PureBasic});
  }
  switch (ui.toolkit.PopupMenu(items)) {
    case CopyCommand:
      if (isLibrary) {
        CopyToSource(ui);
      } else {
        CopyToLibrary(ui);
      }
      break;
    case RemoveCommand:
      Remove(ui, listView);
      break;
    case DescriptionCommand:
      EditDescription(ui, listView);
      break;
    case SearchCommand:
      OpenSearchWindow(ui);
      break;
    case SyntaxCommand:
      SwitchSourceSyntax(ui);
      break;
    default:
      break;
  }
}

}  // namespace

void RunListViewEvent(UiContext& ui, int listView, ControlEventType type) {
  switch (type) {
    case ControlEventType::Activated:
      EditDescription(ui, listView);
      break;
    case ControlEventType::ContextMenu:
      ShowContextMenu(ui, listView);
      break;
    case ControlEventType::DeleteKey:
      // Also runs on the end row or without a selection; the removal then returns before it asks
      // anything.
      Remove(ui, listView);
      break;
    case ControlEventType::Changed:
    case ControlEventType::DownKey:
      break;
  }
}

}  // namespace quill
