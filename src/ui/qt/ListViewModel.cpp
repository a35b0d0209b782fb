/*
 * Serves a flat table to Qt's views from one of two sources: rows stored here, or a callback that
 * is asked for each cell. A non-null cells_ selects the callback, and SetRows and SetRowView each
 * clear the other source. Changes to rows or columns run between Qt's begin and end calls, so that
 * attached views drop or shift their indexes in step.
 */
#include "ui/qt/ListViewModel.h"

#include <algorithm>

#include "ui/TextForWidget.h"
#include "ui/qt/TextConversion.h"

namespace quill {

namespace {

// A position within [0, size]: anything outside appends.
std::size_t InsertionPoint(int index, std::size_t size) {
  if (index < 0) return size;
  return std::min(static_cast<std::size_t>(index), size);
}

}  // namespace

int ListViewModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells have no children in a table.
  return parent.isValid() ? 0 : RowCount();
}

int ListViewModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(titles_.size());
}

QVariant ListViewModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  if (role != Qt::DisplayRole) return {};
  if (cells_) {
    if (index.column() >= static_cast<int>(titles_.size())) return QString();
    return DisplayText(TextForWidget(Cell(index.row(), index.column()), kCellTextLimit));
  }
  const ListRow& row = rows_[static_cast<std::size_t>(index.row())];
  const auto column = static_cast<std::size_t>(index.column());
  // A stored row may have fewer cells than there are titles; the rest show as empty.
  if (column >= row.size()) return QString();
  return DisplayText(TextForWidget(row[column], kCellTextLimit));
}

QVariant ListViewModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 ||
      static_cast<std::size_t>(section) >= titles_.size()) {
    return {};
  }
  if (role == Qt::DisplayRole) return titles_[static_cast<std::size_t>(section)];
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
  return {};
}

Qt::ItemFlags ListViewModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

void ListViewModel::InsertColumn(int index, std::string_view title) {
  // With three titles, an index of -1 or 9 gives 3, which appends.
  const std::size_t at = InsertionPoint(index, titles_.size());
  const int position = static_cast<int>(at);
  beginInsertColumns(QModelIndex(), position, position);
  titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(at), DisplayText(title));
  // Cells are addressed by column, so the cells right of the new column move.
  for (ListRow& row : rows_) {
    // Inserting at 1 turns a row of three cells into four, with an empty one at 1. A row that ends
    // before the new column stays as it is, since its missing cells read as empty anyway. A row
    // view's callback is simply asked with the new column numbers.
    if (row.size() > at) row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), std::string());
  }
  endInsertColumns();
}

void ListViewModel::SetRows(std::vector<ListRow> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  // RowCount and Cell look at cells_ first, so a callback left here would hide the new rows.
  cells_ = nullptr;
  viewCount_ = 0;
  endResetModel();
}

void ListViewModel::SetRowView(std::size_t count, CellText cells) {
  beginResetModel();
  rows_.clear();
  cells_ = std::move(cells);
  // An empty callback leaves a list without rows, whatever the count says.
  viewCount_ = cells_ ? count : 0;
  endResetModel();
}

void ListViewModel::RepaintRows() {
  // Without a row and a column there is no last cell to form the range's end from.
  if (RowCount() == 0 || titles_.empty()) return;
  emit dataChanged(index(0, 0), index(RowCount() - 1, static_cast<int>(titles_.size()) - 1),
                   {Qt::DisplayRole});
}

std::string ListViewModel::Cell(int row, int column) const {
  // Keeps the callback from being asked for a row outside 0 to viewCount_ - 1.
  if (row < 0 || column < 0 || row >= RowCount()) return {};
  if (cells_) return cells_(static_cast<std::size_t>(row), static_cast<std::size_t>(column));
  const ListRow& cells = rows_[static_cast<std::size_t>(row)];
  const auto at = static_cast<std::size_t>(column);
  return at < cells.size() ? cells[at] : std::string();
}

}  // namespace quill
