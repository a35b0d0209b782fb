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
ListRow LibraryRow(const ProcedureRecord& record) {
  return {MarkInvisibleCharacters(record.Name), MarkInvisibleCharacters(record.Parameters),
          std::to_string(record.LineCount), HasDescriptionText(record.Description) ? "Ja" : "Nein"};
}

ListRow SourceRow(const ProcedureRecord& record) {
  return {MarkInvisibleCharacters(record.Name), MarkInvisibleCharacters(record.Parameters),
          std::to_string(record.StartLine), std::to_string(record.LineCount)};
}

// The rows go to the toolkit in one call: a list of thousands of procedures
// would otherwise cost one toolkit call per cell.
template <typename MakeRow>
std::vector<ListRow> RowsOf(const ProcedureList& list, MakeRow makeRow) {
  std::vector<ListRow> rows;
  rows.reserve(list.Count() + 1);
  for (const auto& record : list) rows.push_back(makeRow(record));
  return rows;
}

}  // namespace

void RefreshListViews(UiContext& ui, int listMask) {
  Session& session = ui.session;
  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, listMask);

  if ((listMask & kLibraryMask) != 0) {
    ui.toolkit.SetRows(LibraryListView, RowsOf(session.LibraryProcedures, LibraryRow));
    session.LibraryProcedures.MoveLast();
  }
  if ((listMask & kSourceMask) != 0) {
    auto rows = RowsOf(session.SourceProcedures, SourceRow);
    rows.push_back(ListRow(4));
    ui.toolkit.SetRows(SourceListView, std::move(rows));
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
