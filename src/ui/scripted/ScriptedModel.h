#pragma once

// The inspectable state of the scripted toolkit: one record per window, per
// control and per prompt shown. Tests read these through ScriptedToolkit's
// Window(), Control(), Messages() and Requesters(); only the toolkit changes
// them.

#include <string>
#include <string_view>
#include <vector>

#include "ui/Toolkit.h"

namespace quill {

// "frame", "label", "button", "text field", "multi-line field", "list view".
std::string_view ControlKindName(ControlKind kind);

// The pixel sizes around a window's client area, from which its outer frame
// (and so every centring rule) is computed. The same for every window.
struct FrameMetrics {
  int border = 8;     // left, right and bottom edge, and above the title bar
  int titleBar = 30;  // between the top border and the client area
};

// A list view's row geometry: rows at least partly visible are computed from
// the reported height unless a test sets them with SetVisibleRows.
inline constexpr int kListHeaderHeight = 20;
inline constexpr int kListRowHeight = 17;

struct ScriptedWindow {
  int number = -1;
  // False before the first OpenWindow and after CloseWindow; the record of a
  // closed window stays readable until the number is opened again.
  bool open = false;
  // On the screen: opened without kOpenHidden, or shown since. A closed
  // window keeps what it was, so a test can tell that one never showed.
  bool shown = false;
  std::string title;
  unsigned flags = 0;  // WindowFlag bits as passed to OpenWindow
  int clientWidth = 0;
  int clientHeight = 0;
  // The outer frame's top-left corner in screen pixels (may be negative after
  // MoveWindowTo); the outer size follows from the client size and FrameMetrics.
  int x = 0;
  int y = 0;
  int outerWidth = 0;
  int outerHeight = 0;
  bool enabled = true;
  bool minimized = false;
  int openOrder = 0;  // later windows have larger numbers

  bool HasFlag(WindowFlag flag) const { return (flags & flag) != 0; }
};

struct ListColumn {
  std::string title;
  int width = 0;
};

struct ScriptedRow {
  ListRow cells;  // one text per column, column 0 first
  bool selected = false;
  bool focusMark = false;
};

// One call of ScrollRowIntoView: the row asked for, and whether the view moved.
struct ScrollRequest {
  int row = -1;
  bool scrolled = false;
};

struct ScriptedControl {
  int number = -1;
  int window = -1;
  ControlKind kind = ControlKind::Label;
  // False for a number never created, and for the controls of a closed window
  // (their last state stays readable).
  bool exists = false;
  int creationOrder = 0;  // the Tab walk follows it

  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;           // as created or last resized
  int reportedHeight = -1;  // what ControlHeight reports instead, -1 for `height`

  std::string text;        // caption, label text or field text; "" for list views
  bool bordered = false;   // labels
  bool isDefault = false;  // buttons
  bool readOnly = false;   // text fields and multi-line fields
  bool enabled = true;

  // List views only.
  std::vector<ListColumn> columns;
  std::vector<ScriptedRow> rows;
  int topRow = 0;              // first visible row
  int fullRows = 0;            // rows fully visible from topRow
  bool partialRow = false;     // one more row below them shows partly
  bool rowsSetByTest = false;  // SetVisibleRows was called; resizing keeps them
  std::vector<ScrollRequest> scrollRequests;
  int lastScrolledRow = -1;     // the row of the last request that moved the view
  int firstColumnRequests = 0;  // ShowFirstColumn calls
  // A row view's cells (its rows are copied from them when it is set and
  // repainted, so that a test reads them as any other rows), and how often
  // the program set a row view and repainted one.
  CellText rowView;
  int rowViewsSet = 0;
  int rowViewRepaints = 0;

  // Code views only: the text is in `text`.
  std::vector<Token> tokens;
  std::vector<MarkedRange> marks;
  int scrolledToLine = 0;  // the 1-based line SetCode brought into view

  int ReportedHeight() const { return reportedHeight >= 0 ? reportedHeight : height; }
  // List views, text fields (read-only ones too), multi-line fields, buttons.
  bool IsTabStop() const;

  int RowCount() const { return static_cast<int>(rows.size()); }
  bool HasRow(int row) const { return row >= 0 && row < RowCount(); }
  // "" for a row or column that does not exist.
  std::string Cell(int row, int column) const;
  // The cells of every row, for comparing a whole list view at once.
  std::vector<ListRow> RowTexts() const;
  std::vector<int> SelectedRows() const;
  int FocusMarkedRow() const;  // -1 when no row has the focus mark
  // At least partly visible with the current top row.
  bool IsRowVisible(int row) const;

  // Mutators used by the toolkit; a row or column index that does not exist
  // is ignored, as a real list view ignores it.
  void AddColumn(int index, std::string_view title, int columnWidth);
  void ClearRows();
  // Copies every cell of the row view into the rows, keeping their marks.
  void CopyRowView(std::size_t count);
  void InsertRow(int index, std::string_view cell0);
  void SetCell(int row, int column, std::string_view cellText);
  // A single-selection list view: selecting a row takes the selection and the
  // focus mark from every other row.
  void SetRowSelected(int row, bool selected);
  // Moves the view by as little as needed so that the row is fully visible,
  // unless it is already at least partly visible; records the request.
  void ScrollRowIntoView(int row);
  // The same without recording it (a user scrolling by hand); true when the
  // view moved.
  bool BringRowIntoView(int row);
  void FitRowsToHeight();
};

struct ShownMessageBox {
  std::string title;
  std::string text;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::Error;
  int ownerWindow = -1;  // the prompt owner, else the active window, when shown
  Answer answer = Answer::Ok;
  Answer defaultAnswer = Answer::Ok;  // what Enter gives (DefaultAnswer)
  // A box of captioned buttons (Dialogs::ChooseButton): the captions, the
  // default one and the index answered (Dialogs::kNoButton for none).
  std::vector<std::string> captions;
  int defaultButton = -1;
  int chosen = -1;
};

struct ShownMenu {
  std::vector<MenuItem> items;
  int ownerWindow = -1;  // the prompt owner, else the active window, when shown
  int chosen = -1;       // the scripted answer; -1 for a dismissed menu
};

struct ShownRequester {
  std::string title;
  std::string folder;
  std::string fileName;
  std::string filter;
  bool multiSelect = false;
  int ownerWindow = -1;
  std::vector<std::string> chosen;  // the scripted answer; empty for Cancel
  bool save = false;                // the save-file requester
};

std::string_view ButtonsName(Buttons buttons);
std::string_view IconName(Icon icon);
std::string_view AnswerName(Answer answer);

}  // namespace quill
