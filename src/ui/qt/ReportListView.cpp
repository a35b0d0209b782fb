/*
 * Turns Qt's tree view into a flat report list whose user actions all leave through one callback.
 * The constructor hooks the selection model and the double-click signal, while the key and context
 * menu handlers call the callback themselves. The selection is kept only in Qt's selection model,
 * so a click, SetRowSelected and typed letters end in the same selectionChanged signal and are
 * reported as Changed. Row numbers from callers pass IsRow first; one outside the model is ignored
 * or answered with false.
 */
#include "ui/qt/ReportListView.h"

#include <chrono>

#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "ui/TypeAhead.h"
#include "ui/qt/TextConversion.h"

namespace quill {

namespace {

// Without the keyboard focus the selected row stays marked, in the quieter
// colour of a selection that is not being worked on: the style's inactive
// highlight, or the button face where the style has none of its own.
QPalette SelectionColours(const QPalette& base, bool focused) {
  QPalette palette = base;
  QColor highlight = base.color(QPalette::Active, QPalette::Highlight);
  QColor highlightedText = base.color(QPalette::Active, QPalette::HighlightedText);
  if (!focused) {
    highlight = base.color(QPalette::Inactive, QPalette::Highlight);
    highlightedText = base.color(QPalette::Inactive, QPalette::HighlightedText);
    // Equal colours mean that the style does not tell the two groups apart. darker(115) divides
    // the brightness by 1.15, so a button grey of 230 becomes about 200.
    if (highlight == base.color(QPalette::Active, QPalette::Highlight)) {
      highlight = base.color(QPalette::Active, QPalette::Button).darker(115);
      highlightedText = base.color(QPalette::Active, QPalette::Text);
    }
  }
  // Both groups get the same pair, so that the colour follows the focus passed in here and not the
  // group Qt happens to paint with.
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight, highlight);
    palette.setColor(group, QPalette::HighlightedText, highlightedText);
  }
  return palette;
}

}  // namespace

ReportListView::ReportListView(QWidget* parent, Report report)
    : QTreeView(parent),
      model_(this),
      report_(std::move(report)),
      typed_(QApplication::keyboardInputInterval()) {
  setModel(&model_);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setExpandsOnDoubleClick(false);
  // Lets Qt measure one row for all of them, which holds only while every row has the same height.
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setAllColumnsShowFocus(true);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSortingEnabled(false);
  // Tab then leaves the list for the next control instead of walking through the cells.
  setTabKeyNavigation(false);
  setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setTextElideMode(Qt::ElideRight);

  QHeaderView* titles = header();
  titles->setSectionsClickable(false);
  titles->setSectionsMovable(false);
  titles->setHighlightSections(false);
  titles->setSortIndicatorShown(false);
  // A stretched last column would fill the remaining space and ignore the width AddColumn gives
  // it.
  titles->setStretchLastSection(false);
  titles->setSectionResizeMode(QHeaderView::Interactive);
  titles->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);

  // The list starts in the quiet colours; focusInEvent switches to the active ones.
  ShowFocusInSelection(false);

  // This has to come after setModel, which creates the selection model. Another setModel would put
  // a new one in its place, and Changed would no longer be reported.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { report_(ControlEventType::Changed, false); });
  connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
    // Qt reports a double-click of any button, and one beside the rows too.
    if (leftDoubleClick_ && index.isValid()) report_(ControlEventType::Activated, false);
  });
}

void ReportListView::AddColumn(int index, std::string_view title, int width) {
  // Counted before the insertion, when the count is also the number an appended column gets: with
  // three columns, an index of -1 or 7 sets the width of section 3.
  const int before = model_.columnCount();
  model_.InsertColumn(index, title);
  const int at = (index < 0 || index > before) ? before : index;
  header()->resizeSection(at, width);
}

bool ReportListView::IsRowSelected(int row) const {
  return IsRow(row) && selectionModel()->isRowSelected(row, QModelIndex());
}

int ReportListView::SelectedRow() const {
  // Single selection leaves at most one row here, so the first is the selected one.
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void ReportListView::SetRowSelected(int row, bool selected) {
  if (!IsRow(row)) return;
  QItemSelectionModel& selection = *selectionModel();
  const QModelIndex cell = model_.index(row, 0);
  if (selected) {
    // Qt scrolls to a new current row by itself; this view scrolls only when
    // asked to (ScrollRowIntoView), and only when the row cannot be seen.
    const bool scrollsByItself = hasAutoScroll();
    setAutoScroll(false);
    selection.setCurrentIndex(cell,
                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setAutoScroll(scrollsByItself);
    return;
  }
  if (selection.isRowSelected(row, QModelIndex())) {
    selection.select(cell, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
  }
  // The current row is separate from the selection. Left in place, it would still be where the
  // arrow keys and the typed letters start from; NoUpdate clears it without touching the
  // selection.
  if (selection.currentIndex().row() == row) {
    selection.setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
}

bool ReportListView::IsRowPartlyVisible(int row) const {
  if (!IsRow(row)) return false;
  // The area is in viewport coordinates, and only its vertical place counts. A row 20 pixels high
  // with its top at -5 has its bottom at 14 and is partly visible; with its top at -20 the bottom
  // is -1 and it is not.
  const QRect rowArea = visualRect(model_.index(row, 0));
  return rowArea.isValid() && rowArea.bottom() >= 0 && rowArea.top() < viewport()->height();
}

void ReportListView::ScrollRowIntoView(int row) {
  if (!IsRow(row) || IsRowPartlyVisible(row)) return;
  // scrollTo also moves sideways to bring the first column into view, so the horizontal position
  // is put back afterwards.
  const int sideways = horizontalScrollBar()->value();
  scrollTo(model_.index(row, 0), QAbstractItemView::EnsureVisible);
  horizontalScrollBar()->setValue(sideways);
}

void ReportListView::ShowFocusInSelection(bool focused) {
  // Starts from the application's palette, not the list's own: after one switch the list's own has
  // the same highlight in both groups, and the other colour could not be found again.
  setPalette(SelectionColours(QApplication::palette(this), focused));
}

void ReportListView::focusInEvent(QFocusEvent* event) {
  ShowFocusInSelection(true);
  QTreeView::focusInEvent(event);
}

void ReportListView::focusOutEvent(QFocusEvent* event) {
  ShowFocusInSelection(false);
  QTreeView::focusOutEvent(event);
}

void ReportListView::keyPressEvent(QKeyEvent* event) {
  // Enter is reported with any modifier, and it does not reach Qt's handler, which has its own use
  // for the key.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    report_(ControlEventType::Activated, true);
    event->accept();
    return;
  }
  // Qt opens the menu for the menu key only; Shift+F10 is the other key for it.
  if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
    report_(ControlEventType::ContextMenu, true);
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
    report_(ControlEventType::DeleteKey, false);
    event->accept();
    return;
  }
  QTreeView::keyPressEvent(event);
}

void ReportListView::mouseDoubleClickEvent(QMouseEvent* event) {
  // The base class emits doubleClicked from inside this call, and that signal does not carry the
  // button. The flag tells the connected lambda, and is valid only until the call returns.
  leftDoubleClick_ = event->button() == Qt::LeftButton;
  QTreeView::mouseDoubleClickEvent(event);
  leftDoubleClick_ = false;
}

void ReportListView::contextMenuEvent(QContextMenuEvent* event) {
  if (event->reason() == QContextMenuEvent::Mouse) {
    const QModelIndex under = indexAt(event->pos());
    // A click beside the rows leaves the selection alone. The row is selected before the menu is
    // reported, so whoever receives ContextMenu already finds it selected.
    if (under.isValid() && !IsRowSelected(under.row())) {
      selectionModel()->setCurrentIndex(
          model_.index(under.row(), 0),
          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
  }
  // An event left unaccepted would go on to the parent widget.
  event->accept();
  report_(ControlEventType::ContextMenu, event->reason() != QContextMenuEvent::Mouse);
}

void ReportListView::keyboardSearch(const QString& search) {
  // Qt collects the letters in the keyboardSearch this replaces and hands
  // each key's text on by itself: the collecting is ours.
  const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  const QModelIndex current = selectionModel()->currentIndex();
  const int row = typed_.Type(
      TextFromDisplay(search), now.count(), model_.RowCount(),
      [this](int at) { return model_.Cell(at, 0); }, current.isValid() ? current.row() : -1);
  // Without a match the selection and the scroll position stay as they are.
  if (row == -1) return;
  selectionModel()->setCurrentIndex(
      model_.index(row, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  ScrollRowIntoView(row);
}

}  // namespace quill
