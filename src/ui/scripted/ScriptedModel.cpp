/*
 * Turns enum values into the words used in script reports, and keeps the rows, columns, selection
 * and scroll position of a simulated list view consistent. Row data arrives either cell by cell
 * through InsertRow and SetCell, or in bulk through CopyRowView from a stored row view. The two
 * ways exclude each other: InsertRow and ClearRows drop the row view, and SetCell does nothing
 * while one is set. Visibility rests on topRow, fullRows and partialRow, so FitRowsToHeight or
 * explicit counts must come before scrolling gives useful results.
 */
#include "ui/scripted/ScriptedModel.h"

#include <algorithm>
#include <cstddef>

namespace quill {

namespace {

// Where an insertion at `index` lands among `count` items: out-of-range
// indexes append, as the list views of the real toolkits do.
std::size_t InsertionPoint(int index, std::size_t count) {
  // The sign test must come first, because a negative index cast to size_t would become a huge
  // number. With 3 items, -1 and 7 both give 3, and so does 3 itself.
  if (index < 0 || static_cast<std::size_t>(index) > count) return count;
  return static_cast<std::size_t>(index);
}

}  // namespace

std::string_view ControlKindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::Frame:
      return "frame";
    case ControlKind::Label:
      return "label";
    case ControlKind::Button:
      return "button";
    case ControlKind::TextField:
      return "text field";
    case ControlKind::MultiLineField:
      return "multi-line field";
    case ControlKind::ListView:
      return "list view";
    case ControlKind::CodeView:
      return "code view";
  }
  return "control";
}

std::string_view ButtonsName(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return "OK";
    case Buttons::YesNo:
      return "Yes/No";
    case Buttons::YesNoDefaultNo:
      return "Yes/No, default No";
    case Buttons::YesNoCancel:
      return "Yes/No/Cancel";
  }
  return "?";
}

std::string_view IconName(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return "error";
    case Icon::Question:
      return "question";
    case Icon::Information:
      return "information";
  }
  return "?";
}

std::string_view AnswerName(Answer answer) {
  switch (answer) {
    case Answer::Ok:
      return "OK";
    case Answer::Yes:
      return "Yes";
    case Answer::No:
      return "No";
    case Answer::Cancel:
      return "Cancel";
  }
  return "?";
}

bool ScriptedControl::IsTabStop() const {
  return kind == ControlKind::ListView || kind == ControlKind::TextField ||
         kind == ControlKind::MultiLineField || kind == ControlKind::Button ||
         kind == ControlKind::CodeView;
}

std::string ScriptedControl::Cell(int row, int column) const {
  if (!HasRow(row) || column < 0) return {};
  const ListRow& cells = rows[static_cast<std::size_t>(row)].cells;
  if (static_cast<std::size_t>(column) >= cells.size()) return {};
  return cells[static_cast<std::size_t>(column)];
}

std::vector<ListRow> ScriptedControl::RowTexts() const {
  std::vector<ListRow> texts;
  texts.reserve(rows.size());
  for (const ScriptedRow& row : rows) texts.push_back(row.cells);
  return texts;
}

// Returns row indexes in ascending order, so front() is the topmost selected row.
std::vector<int> ScriptedControl::SelectedRows() const {
  std::vector<int> selected;
  for (int row = 0; row < RowCount(); ++row) {
    if (rows[static_cast<std::size_t>(row)].selected) selected.push_back(row);
  }
  return selected;
}

int ScriptedControl::FocusMarkedRow() const {
  for (int row = 0; row < RowCount(); ++row) {
    if (rows[static_cast<std::size_t>(row)].focusMark) return row;
  }
  return -1;
}

bool ScriptedControl::IsRowVisible(int row) const {
  if (!HasRow(row)) return false;
  // A partly shown last row counts as visible. With topRow 2, fullRows 4 and a partial row, rows 2
  // to 6 are visible.
  const int shown = fullRows + (partialRow ? 1 : 0);
  return row >= topRow && row < topRow + shown;
}

void ScriptedControl::AddColumn(int index, std::string_view title, int columnWidth) {
  const std::size_t at = InsertionPoint(index, columns.size());
  const auto offset = static_cast<std::ptrdiff_t>(at);
  columns.insert(columns.begin() + offset, ListColumn{std::string(title), columnWidth});
  // Existing rows get an empty cell at the same offset, so the texts to the right of it shift
  // along with their columns.
  for (ScriptedRow& row : rows) row.cells.insert(row.cells.begin() + offset, std::string());
}

void ScriptedControl::ClearRows() {
  rows.clear();
  rowView = nullptr;
  topRow = 0;
}

void ScriptedControl::CopyRowView(std::size_t count) {
  // Resizing rather than clearing keeps the selected and focusMark flags of the rows that remain.
  // Rows beyond the new count lose theirs.
  rows.resize(count);
  for (std::size_t row = 0; row < count; ++row) {
    ListRow& texts = rows[row].cells;
    // A list view without columns still has one cell per row, so that column 0 can be read.
    texts.resize(std::max<std::size_t>(columns.size(), 1));
    for (std::size_t column = 0; column < texts.size(); ++column)
      texts[column] = rowView(row, column);
  }
}

void ScriptedControl::InsertRow(int index, std::string_view cell0) {
  // An inserted row has no counterpart in the row view, so the view is dropped and the rows become
  // plain ones that SetCell can change.
  rowView = nullptr;
  const std::size_t at = InsertionPoint(index, rows.size());
  ScriptedRow row;
  row.cells.assign(std::max<std::size_t>(columns.size(), 1), std::string());
  row.cells[0] = std::string(cell0);
  rows.insert(rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
}

void ScriptedControl::SetCell(int row, int column, std::string_view cellText) {
  if (rowView || !HasRow(row) || column < 0) return;
  ListRow& cells = rows[static_cast<std::size_t>(row)].cells;
  if (static_cast<std::size_t>(column) >= cells.size()) return;
  cells[static_cast<std::size_t>(column)] = std::string(cellText);
}

void ScriptedControl::SetRowSelected(int row, bool selected) {
  if (!HasRow(row)) return;
  if (selected) {
    // Deselecting a row skips this loop and clears the marks of that row only.
    for (ScriptedRow& other : rows) other.selected = other.focusMark = false;
  }
  ScriptedRow& target = rows[static_cast<std::size_t>(row)];
  target.selected = target.focusMark = selected;
}

void ScriptedControl::ScrollRowIntoView(int row) {
  const bool scrolled = BringRowIntoView(row);
  if (scrolled) lastScrolledRow = row;
  scrollRequests.push_back(ScrollRequest{row, scrolled});
}

bool ScriptedControl::BringRowIntoView(int row) {
  if (!HasRow(row) || IsRowVisible(row)) return false;
  if (row < topRow) {
    topRow = row;
  } else {
    // Puts the row last among the fully visible ones: row 12 with fullRows 5 gives topRow 8,
    // showing rows 8 to 12. When no row fits fully, fullRows counts as 1 and the row itself
    // becomes the top one.
    topRow = std::max(0, row - std::max(fullRows, 1) + 1);
  }
  return true;
}

void ScriptedControl::FitRowsToHeight() {
  if (rowsSetByTest) return;
  // A height of 100 leaves 80 for rows, which is 4 full rows of 17 and 12 pixels of a partial
  // fifth. A height below the header's is clamped to no rows.
  const int rowArea = std::max(0, ReportedHeight() - kListHeaderHeight);
  fullRows = rowArea / kListRowHeight;
  partialRow = rowArea % kListRowHeight != 0;
}

}  // namespace quill
