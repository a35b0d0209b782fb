#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QString>

#include "ui/Toolkit.h"
#include "ui/qt/EventQueue.h"
#include "ui/qt/PromptResponder.h"

class QWidget;

namespace quill {

class ReportListView;
class ToolkitWindow;

// The Toolkit on Qt 6 Widgets: plain top-level widgets for windows, stock
// widgets for controls, and its own event queue that WaitEvent drains. Needs a
// QApplication that outlives it.
class QtToolkit final : public Toolkit {
 public:
  QtToolkit();
  ~QtToolkit() override;
  QtToolkit(const QtToolkit&) = delete;
  QtToolkit& operator=(const QtToolkit&) = delete;

  // Dialogs
  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  int ChooseButton(std::string_view title, std::string_view text,
                   const std::vector<std::string>& captions, int defaultButton, Icon icon) override;
  std::string SaveFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter) override;
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override;

  // Windows
  bool OpenWindow(int window, int width, int height, std::string_view title,
                  unsigned flags) override;
  void ShowWindow(int window) override;
  void CloseWindow(int window) override;
  void EnableWindow(int window, bool enabled) override;
  void ActivateWindow(int window) override;
  void UseWindow(int window) override;
  int WindowClientWidth() override;
  int WindowClientHeight() override;
  WindowGeometry GetWindowGeometry(int window) override;
  void SetWindowGeometry(int window, const WindowGeometry& geometry) override;
  WindowGeometry GetWindowFrame(int window) override;
  WindowGeometry WorkAreaAt(int x, int y) override;
  Event WaitEvent() override;
  Event WaitEventFor(int timeoutMs) override;
  void SetPromptOwner(int window) override { promptOwner_ = window; }
  void PaintNow() override;
  void PaintWindowNow(int window) override;

  // Controls
  void CreateFrame(int control, const Rect& box, std::string_view caption) override;
  void CreateLabel(int control, const Rect& box, std::string_view text, bool bordered) override;
  void CreateButton(int control, const Rect& box, std::string_view caption,
                    bool isDefault) override;
  void CreateTextField(int control, const Rect& box, std::string_view text, bool readOnly) override;
  void CreateMultiLineField(int control, const Rect& box, std::string_view text) override;
  void CreateListView(int control, const Rect& box, std::string_view firstColumnTitle,
                      int firstColumnWidth) override;
  void CreateCodeView(int control, const Rect& box) override;

  void EnableControl(int control, bool enabled) override;
  void SetFocus(int control) override;
  int ControlHeight(int control) override;
  void ResizeControl(int control, const Rect& box) override;
  std::string GetText(int control, std::size_t maxChars) override;
  void SetText(int control, std::string_view text) override;
  void SetReadOnly(int control, bool readOnly) override;

  // List views
  void AddColumn(int control, int index, std::string_view title, int width) override;
  void SetRows(int control, std::vector<ListRow> rows) override;
  void SetRowView(int control, std::size_t count, CellText cells) override;
  void RepaintRows(int control) override;
  int RowCount(int control) override;
  bool IsRowSelected(int control, int row) override;
  int SelectedRow(int control) override;
  void SetRowSelected(int control, int row, bool selected) override;
  void ScrollRowIntoView(int control, int row) override;
  void SetColumnWidth(int control, int column, int width) override;
  void ShowFirstColumn(int control) override;

  void SetCode(int control, std::string_view text, const std::vector<Token>& tokens,
               const std::vector<MarkedRange>& marks) override;
  int PopupMenu(const std::vector<MenuItem>& items) override;

  // Posts the close request of a window, as its close button would.
  void RequestClose(int window) {
    Event request;
    request.kind = EventKind::CloseRequest;
    request.window = window;
    events_.Post(request);
  }

  // True when WaitEvent would return at once (after Qt has delivered what it
  // holds, which the caller arranges).
  bool HasPendingEvent() const { return !events_.IsEmpty(); }

  // Who answers the message boxes and file dialogs; ModalPrompts() unless a
  // test puts its own in.
  void SetPromptResponder(PromptResponder& responder) { prompts_ = &responder; }

  // The widgets behind the numbers, for tests; nullptr for an unknown number.
  QWidget* WindowWidget(int window) const;
  QWidget* ControlWidget(int control) const;

 private:
  struct Control {
    int window = -1;
    ControlKind kind = ControlKind::Label;
    QWidget* widget = nullptr;
    // The text as the program last set it and as the widget then showed it:
    // while the widget still shows exactly that, GetText gives back the
    // program's own bytes, also those that display cannot carry over.
    std::string setBytes;
    QString shownText;
  };

  ToolkitWindow* FindWindow(int window) const;
  Control* FindControl(int control);
  ReportListView* FindListView(int control);
  // Puts a new control into the current window; false (and the widget is
  // deleted) when there is no current window.
  bool AddControl(int control, ControlKind kind, QWidget* widget, const Rect& box);
  void PlaceWindow(ToolkitWindow& window, unsigned flags, QWidget* activeBefore);
  // Places the window as its flags say and shows it.
  void ShowPlaced(ToolkitWindow& window, unsigned flags, QWidget* activeBefore);
  // Makes a window that opens over another transient for it and modal to it.
  void StayWithOwner(ToolkitWindow& window, QWidget* activeBefore);
  QString CurrentText(const Control& control) const;
  void ShowCode(Control& control, std::string_view text, const std::vector<Token>& tokens,
                const std::vector<MarkedRange>& marks);
  void ShowText(Control& control, std::string_view text);
  // The owner of a modal prompt: the prompt owner while it is open, visible
  // and enabled, else the active window, else our newest enabled visible
  // window.
  QWidget* ForegroundWindow() const;

  EventQueue events_;
  std::map<int, std::unique_ptr<ToolkitWindow>> windows_;
  std::map<int, Control> controls_;
  std::vector<int> openOrder_;  // window numbers, oldest first
  // The flags of the windows opened with kOpenHidden and not shown yet,
  // which their placement follows when they are.
  std::map<int, unsigned> hiddenFlags_;
  int currentWindow_ = -1;
  int promptOwner_ = -1;
  PromptResponder* prompts_;
};

}  // namespace quill
