#include "ui/ListViews.h"

#include <string>
#include <vector>

#include "library/DescriptionTrailer.h"
#include "library/ListMask.h"
#include "library/NameConflicts.h"
#include "platform/VisibleText.h"
#include "ui/ControlIds.h"

namespace quill {

namespace {

// Names and parameters come from other people's files: a bidirectional
// control in them would show "\u202Eevil" as "live".
std::string LibraryCell(const ProcedureRecord& record, std::size_t column) {
  switch (column) {
    case 0:
      return MarkInvisibleCharacters(record.Name);
    case 1:
      return MarkInvisibleCharacters(record.Parameters);
    case 2:
      return std::to_string(record.LineCount);
    case 3:
      return HasDescriptionText(record.Description) ? "Ja" : "Nein";
    default:
      return {};
  }
}

std::string SourceCell(const ProcedureRecord& record, std::size_t column) {
  switch (column) {
    case 0:
      return MarkInvisibleCharacters(record.Name);
    case 1:
      return MarkInvisibleCharacters(record.Parameters);
    case 2:
      return std::to_string(record.StartLine);
    case 3:
      return std::to_string(record.LineCount);
    default:
      return {};
  }
}

// The rows are the records themselves, read when the backend shows them: a
// list of thousands of procedures then costs no text per cell before the
// first paint, only those of the rows in sight. A row past the list's end (the
// source list's empty last row, or a row of a list that an action changed
// before it refreshes the view) is empty.
template <typename MakeCell>
CellText CellsOf(const ProcedureList& list, MakeCell makeCell) {
  return [&list, makeCell](std::size_t row, std::size_t column) {
    return row < list.Count() ? makeCell(list.At(row), column) : std::string();
  };
}

}  // namespace

void RefreshListViews(UiContext& ui, int listMask) {
  Session& session = ui.session;
  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, listMask);

  if ((listMask & kLibraryMask) != 0) {
    ui.toolkit.SetRowView(LibraryListView, session.LibraryProcedures.Count(),
                          CellsOf(session.LibraryProcedures, LibraryCell));
    session.LibraryProcedures.MoveLast();
  }
  if ((listMask & kSourceMask) != 0) {
    // The empty end row below the procedures, where ">>" appends.
    ui.toolkit.SetRowView(SourceListView, session.SourceProcedures.Count() + 1,
                          CellsOf(session.SourceProcedures, SourceCell));
    session.SourceProcedures.MoveLast();
  }
}

int GetSelectedItem(UiContext& ui, int listView) {
  return ui.toolkit.SelectedRow(listView);
}

void SelectListItem(UiContext& ui, int listView, int row) {
  const int rowCount = ui.toolkit.RowCount(listView);
  if (row >= 0 && row < rowCount) {
    // A list view selects one row at most: selecting it takes every other
    // row's marks, without a call per row of a list of many thousands.
    ui.toolkit.SetRowSelected(listView, row, true);
    ui.toolkit.ScrollRowIntoView(listView, row);
    return;
  }
  // Rare (no row to select among rows shown); every row's marks go, the
  // focus mark of a row that is not selected as well.
  for (int i = 0; i < rowCount; ++i) ui.toolkit.SetRowSelected(listView, i, false);
}

}  // namespace quill
