#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Rect.h"
#include "source/PureBasicTokens.h"

namespace quill {

// Window frame options. Windows never get a maximise button.
enum WindowFlag : unsigned {
  kSystemMenu = 1u << 0,      // title bar with system menu and close button
  kMinimizeButton = 1u << 1,  //
  kSizingBorder = 1u << 2,    // the user can resize the window
  kScreenCentered = 1u << 3,  // centred on the screen
  kWindowCentered = 1u << 4,  // centred over the active window, clamped at 0
  // Opened unshown, so that its controls are built and filled out of sight;
  // ShowWindow puts it on the screen. It is not active until then.
  kOpenHidden = 1u << 5,
};

// The kinds of control a window can hold.
enum class ControlKind { Frame, Label, Button, TextField, MultiLineField, ListView, CodeView };

enum class EventKind {
  CloseRequest,  // the user asked to close `window`; the toolkit did not close it
  Control,       // `control` reported something; `type` says what
  Other,         // any other activity of a window (a resize among them)
  Shortcut,      // a key combination of Shortcut was pressed in `window`
  None,          // a timed wait ran out before anything happened; window -1
};

// Key combinations that reach the program as events of their own, in any
// enabled window of the toolkit.
enum class Shortcut {
  Find,    // Ctrl+F
  Escape,  // Esc, where no list view or menu took it for itself
};

enum class ControlEventType {
  Changed,    // a click, a selection change, an edit
  Activated,  // a list-view row was double-clicked or Enter was pressed on it, or
              // Enter was pressed in a single-line text field (byKeyboard)
  DownKey,    // Down was pressed in a single-line text field
  // List views only:
  ContextMenu,  // a right-click (a click on a row selects it first), the menu key or
                // Shift+F10
  DeleteKey,    // Delete was pressed while the list view had the keyboard focus
};

struct Event {
  EventKind kind = EventKind::Other;
  int window = -1;
  int control = -1;
  ControlEventType type = ControlEventType::Changed;
  Shortcut shortcut = Shortcut::Find;  // for EventKind::Shortcut
  // For Activated: it came from the Enter key, not from a double-click.
  bool byKeyboard = false;
};

// Where a window stands: its outer frame's top-left corner in screen pixels
// and the size of its client area.
using WindowGeometry = Rect;

// One entry of a popup menu.
struct MenuItem {
  int command = 0;   // what PopupMenu gives back when it is chosen
  std::string text;  // "&" before the access key's letter, "&&" for an "&"
  bool enabled = true;
  // A check entry, shown with its check mark when `checked`.
  bool checkable = false;
  bool checked = false;
};

// A stretch of a code view's text shown as found: `length` bytes from `offset`.
struct MarkedRange {
  std::size_t offset = 0;
  std::size_t length = 0;  // 0: nothing is marked
};

// One list-view row: the text of each column, column 0 first.
using ListRow = std::vector<std::string>;

// The text of one cell of rows that the program keeps itself (row, column,
// both 0-based); a backend asks for it when it shows the cell.
using CellText = std::function<std::string(std::size_t row, std::size_t column)>;

// The one seam between the program and a windowing system. Windows and
// controls are addressed by number (control numbers are unique across all
// windows); positions and sizes are pixels from the top-left corner of the
// window's client area. Texts are byte strings; a backend converts only for
// display (valid UTF-8 as itself, every other byte as its Windows-1252 char).
class Toolkit : public Dialogs {
 public:
  // Windows. OpenWindow shows the window at once (unless kOpenHidden) and
  // makes it the current window for creating controls and reading the client
  // size; false when it cannot be opened.
  virtual bool OpenWindow(int window, int width, int height, std::string_view title,
                          unsigned flags) = 0;
  // Puts a window opened with kOpenHidden on the screen, placed as its flags
  // say, and makes it the active window; a shown window stays as it is.
  virtual void ShowWindow(int window) = 0;
  virtual void CloseWindow(int window) = 0;
  // A disabled window takes no input and sends no close request.
  virtual void EnableWindow(int window, bool enabled) = 0;
  virtual void ActivateWindow(int window) = 0;
  virtual void UseWindow(int window) = 0;
  virtual int WindowClientWidth() = 0;
  virtual int WindowClientHeight() = 0;
  virtual WindowGeometry GetWindowGeometry(int window) = 0;
  // Moves and sizes a window with a sizing border; a place from which no
  // part of the title bar would be on a screen is moved back onto the screen.
  virtual void SetWindowGeometry(int window, const WindowGeometry& geometry) = 0;
  // The window's outer frame: its top-left corner and outer size, in the
  // screen's pixels (those of GetWindowGeometry's corner).
  virtual WindowGeometry GetWindowFrame(int window) = 0;
  // The work area (the screen less its task bars) of the screen that holds
  // the point, else of the primary screen, in the same pixels.
  virtual WindowGeometry WorkAreaAt(int x, int y) = 0;

  // Blocks until the next event of any window.
  virtual Event WaitEvent() = 0;
  // The next event of any window if one comes within `timeoutMs`
  // milliseconds, otherwise an event of kind None. 0 only takes what has
  // already happened (a poll). Windows are drawn and kept responsive while it
  // waits, as in WaitEvent; what arrives later stays queued for the next wait.
  virtual Event WaitEventFor(int timeoutMs) = 0;
  // Puts what the open windows show on the screen now (waiting a moment for
  // a window just opened to be shown), without taking any input: for work
  // that follows the first paint.
  virtual void PaintNow() = 0;
  // Puts what is due in one open window on the screen now, without taking
  // any input: for the slow part of an answer, which can follow what the
  // person looks at first.
  virtual void PaintWindowNow(int window) = 0;

  // The session ends (logout, shutdown): no one answers a prompt from now on,
  // so each gives its least-changing answer unshown (CanAsk).
  void EndSession() { sessionEnded_ = true; }
  bool CanAsk() const override { return !sessionEnded_; }
  // Keeps `shutDown` for a system that ends the program at the session's end
  // before the event loop could return (UserInterface::WhenSessionEnds);
  // nullptr lets it go.
  virtual void WhenSessionEnds(const std::function<void()>& shutDown) { (void)shutDown; }

  // The window that owns the message boxes, requesters and menus from now
  // on: the one in the foreground when an action started, so that a window
  // the system brings forward between two questions does not take the
  // second. -1, or a window that is closed or disabled by then: the
  // foreground window at the time of the prompt.
  virtual void SetPromptOwner(int window) = 0;

  // Controls, created in the current window in the order that Tab walks them.
  virtual void CreateFrame(int control, const Rect& box, std::string_view caption) = 0;
  virtual void CreateLabel(int control, const Rect& box, std::string_view text, bool bordered) = 0;
  virtual void CreateButton(int control, const Rect& box, std::string_view caption,
                            bool isDefault) = 0;
  virtual void CreateTextField(int control, const Rect& box, std::string_view text,
                               bool readOnly) = 0;
  // Both scroll bars, no wrapping; line breaks are CR LF in and out.
  virtual void CreateMultiLineField(int control, const Rect& box, std::string_view text) = 0;
  // Report form with column titles, single and full-row selection, the
  // selection shown without focus, no grid lines.
  virtual void CreateListView(int control, const Rect& box, std::string_view firstColumnTitle,
                              int firstColumnWidth) = 0;
  // A read-only view of PureBasic code in a fixed-pitch font, both scroll
  // bars, no wrapping; CR, LF and CR LF each end a line. A tab stop.
  virtual void CreateCodeView(int control, const Rect& box) = 0;

  virtual void EnableControl(int control, bool enabled) = 0;
  virtual void SetFocus(int control) = 0;
  virtual int ControlHeight(int control) = 0;
  // -1 for any value keeps it.
  virtual void ResizeControl(int control, const Rect& box) = 0;
  // At most `maxChars` characters (bytes of our text) of the control's text.
  virtual std::string GetText(int control, std::size_t maxChars) = 0;
  virtual void SetText(int control, std::string_view text) = 0;
  // A text field or multi-line field that shows its text but takes no typing.
  virtual void SetReadOnly(int control, bool readOnly) = 0;

  // List views.
  virtual void AddColumn(int control, int index, std::string_view title, int width) = 0;
  // Replaces every row at once, without a widget item per cell; the rows'
  // selection and focus marks go. A row with fewer cells than columns shows
  // empty ones; cells beyond the columns are not shown.
  virtual void SetRows(int control, std::vector<ListRow> rows) = 0;
  // A view of rows the program keeps: `count` rows whose cells `cells` gives
  // when the backend shows them (only the rows in sight are asked for; type-
  // ahead asks for column 0). Replaces the rows as SetRows does, without a
  // copy of their texts; `cells` must answer for every row until the rows
  // are next replaced. SetRows ends the view.
  virtual void SetRowView(int control, std::size_t count, CellText cells) = 0;
  // The view's cells may read differently (its rows stay, with their
  // selection): the backend asks again for the cells in sight.
  virtual void RepaintRows(int control) = 0;
  virtual int RowCount(int control) = 0;
  virtual bool IsRowSelected(int control, int row) = 0;
  // The selected row (a list view selects one row at most); -1 for none.
  // Asked on every pass of the event loop, so a backend answers it without
  // looking at every row.
  virtual int SelectedRow(int control) = 0;
  // Sets or clears the row's selected and focus marks together.
  virtual void SetRowSelected(int control, int row, bool selected) = 0;
  // Scrolls the row into view unless it is already at least partly visible.
  virtual void ScrollRowIntoView(int control, int row) = 0;
  // A column's new width; -1 or an unknown column does nothing.
  virtual void SetColumnWidth(int control, int column, int width) = 0;
  // Scrolls the list view sideways back to its first column.
  virtual void ShowFirstColumn(int control) = 0;
  // Type-ahead: typing the first letters of a name while the list view has
  // the focus selects the next row whose column 0 starts so (TypeAhead.h),
  // reported as a selection change. Each backend does it as its platform's
  // list views do; nothing to call.

  // Code views. Shows `text` with each token in its kind's colour
  // (CodeColours.h, for the view's light or dark background) and each of
  // `marks` (ordered, not overlapping) on the found-text colour, scrolled so
  // that the first mark's line is whole in view (the top when nothing is
  // marked). GetText gives the text back.
  virtual void SetCode(int control, std::string_view text, const std::vector<Token>& tokens,
                       const std::vector<MarkedRange>& marks) = 0;

  // Shows a popup menu at the mouse pointer (for the menu key, at the
  // focused control) and waits for the user: the command of the item chosen,
  // -1 when the menu was dismissed. Disabled items cannot be chosen.
  virtual int PopupMenu(const std::vector<MenuItem>& items) = 0;

 private:
  bool sessionEnded_ = false;
};

}  // namespace quill
