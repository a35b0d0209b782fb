#pragma once

#include <functional>

#include <QTreeView>

#include "ui/Toolkit.h"
#include "ui/TypeAhead.h"
#include "ui/qt/ListViewModel.h"

namespace quill {

// A list view in report form: column titles that do nothing when clicked, one
// selected row at a time, selected by a click anywhere in it and still shown
// while the list has no focus (in the active colour only while it has), no
// grid lines, sideways scrolling when the columns are wider than the list.
// Selection changes and row activations (a left double-click on a row, or
// Enter, which says so), the context menu (a right-click, which selects the
// row under it first, the menu key or Shift+F10) and the Delete key are reported
// through `report`. Typing the first letters of a name selects the row that
// TypeAheadRow gives.
class ReportListView : public QTreeView {
  Q_OBJECT

 public:
  using Report = std::function<void(ControlEventType, bool byKeyboard)>;
  ReportListView(QWidget* parent, Report report);

  ListViewModel& Rows() { return model_; }

  void AddColumn(int index, std::string_view title, int width);
  bool IsRowSelected(int row) const;
  int SelectedRow() const;
  void SetRowSelected(int row, bool selected);
  // Scrolls vertically only, and only when no part of the row is visible.
  void ScrollRowIntoView(int row);
  bool IsRowPartlyVisible(int row) const;
  // Qt calls it with the letters typed in quick succession.
  void keyboardSearch(const QString& search) override;

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void ShowFocusInSelection(bool focused);
  bool IsRow(int row) const { return row >= 0 && row < model_.RowCount(); }

  ListViewModel model_;
  Report report_;
  bool leftDoubleClick_ = false;
  TypeAheadLetters typed_;
};

}  // namespace quill
