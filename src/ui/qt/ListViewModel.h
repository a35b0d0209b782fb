#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <QAbstractTableModel>
#include <QString>

#include "ui/Toolkit.h"

namespace quill {

// The rows of one list view, kept as our bytes and converted only for the
// cells the view actually paints, so that a list of tens of thousands of rows
// is filled in one step and costs no widget item per cell.
class ListViewModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // An index past the last column appends.
  void InsertColumn(int index, std::string_view title);
  void SetRows(std::vector<ListRow> rows);
  // Rows the program keeps: the view asks `cells` for the cells it paints.
  void SetRowView(std::size_t count, CellText cells);
  // The view's cells in sight are asked for again.
  void RepaintRows();
  int RowCount() const { return static_cast<int>(cells_ ? viewCount_ : rows_.size()); }
  // Our bytes of a cell; "" for one that does not exist.
  std::string Cell(int row, int column) const;

 private:
  std::vector<QString> titles_;
  std::vector<ListRow> rows_;
  // With a row view, its cells and number of rows instead of rows_.
  CellText cells_;
  std::size_t viewCount_ = 0;
};

}  // namespace quill
