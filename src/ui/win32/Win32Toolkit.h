#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/Toolkit.h"
#include "ui/TypeAhead.h"
#include "ui/win32/InterfaceFont.h"
#include "ui/win32/WindowsApi.h"

namespace quill {

// The Toolkit on the Windows API: one top-level window per window number, the
// standard controls (BUTTON, STATIC, EDIT) and virtual report-mode list views
// as its children. Texts cross to Windows through WideFromText and back
// through TextFromWide. Positions and sizes are layout (96-DPI) pixels, shown
// scaled to the DPI of each window's monitor, font included; every window
// shares one interface font, made smaller while a fixed caption would not fit. Events that the
// window procedure sees are queued, and WaitEvent pumps messages until the queue holds one; changes
// the program makes itself (setting a text, selecting a row) report no event.
class Win32Toolkit final : public Toolkit {
 public:
  explicit Win32Toolkit(HINSTANCE instance);
  ~Win32Toolkit() override;
  Win32Toolkit(const Win32Toolkit&) = delete;
  Win32Toolkit& operator=(const Win32Toolkit&) = delete;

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
  bool LastChoiceTooLong() const override { return choiceTooLong_; }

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
  void WhenSessionEnds(const std::function<void()>& shutDown) override {
    sessionEndShutDown_ = shutDown;
  }

  // Controls
  void CreateFrame(int control, const Rect& box, std::string_view caption) override;
  void CreateLabel(int control, const Rect& box, std::string_view text, bool bordered) override;
  void CreateButton(int control, const Rect& box, std::string_view caption,
                    bool isDefault) override;
  void CreateTextField(int control, const Rect& box, std::string_view text, bool readOnly) override;
  void CreateMultiLineField(int control, const Rect& box, std::string_view text) override;
  void CreateListView(int control, const Rect& box, std::string_view firstColumnTitle,
                      int firstColumnWidth) override;
  // A rich edit control, read-only, in a fixed-pitch font.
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
  // TrackPopupMenu at the mouse pointer, or over the focused control when the
  // pointer is elsewhere (the menu key).
  int PopupMenu(const std::vector<MenuItem>& items) override;

  // The native windows behind the numbers, nullptr for an unknown number; for
  // tests that look at what Windows made of our requests.
  HWND WindowHandle(int window) const;
  HWND ControlHandle(int control) const;
  // A character typed into the list view: selects the row type-ahead gives
  // (TypeAhead.h), as the user's change. False when it is no letter for it.
  bool TypeAhead(int control, wchar_t typed);

 private:
  using Box = Rect;

  struct ColumnTitle {
    std::wstring title;
    int width = 0;  // the starting width, in layout pixels
  };

  struct ControlState {
    int number = -1;
    int window = -1;
    ControlKind kind = ControlKind::Frame;
    HWND handle = nullptr;
    Box box;  // in layout pixels
    bool bordered = false;
    std::wstring caption;  // of a frame, label or button: it must fit
    std::vector<ColumnTitle> columns;
    // List views own their rows, or view the program's through `cells`
    // (`viewCount` of them); Windows asks for each visible cell's text.
    std::vector<ListRow> rows;
    CellText cells;
    std::size_t viewCount = 0;
    std::size_t RowCount() const { return cells ? viewCount : rows.size(); }
    // "" for a cell that does not exist.
    std::string CellAt(std::size_t row, std::size_t column) const {
      if (row >= RowCount()) return {};
      if (cells) return cells(row, column);
      return column < rows[row].size() ? rows[row][column] : std::string();
    }
    // Code views keep the program's bytes: the control holds them converted.
    std::string code;
    // List views: the letters typed into it so far, made at the first one.
    std::optional<TypeAheadLetters> typed;
  };

  struct WindowState {
    Win32Toolkit* toolkit = nullptr;
    int number = -1;
    HWND handle = nullptr;
    UINT dpi = 96;
    HFONT font = nullptr;       // the interface font at the window's DPI
    HWND lastFocus = nullptr;   // given back when the window is activated again
    std::vector<int> tabOrder;  // its controls, in creation order
    HICON smallIcon = nullptr;  // the program's icon at the window's DPI
    HICON bigIcon = nullptr;
  };

  static LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(WindowState& window, UINT message, WPARAM wParam, LPARAM lParam);
  // WM_ENDSESSION: once the window procedure returns, Windows may end the
  // program at any moment.
  void EndSessionNow(const WindowState& window);
  LRESULT HandleNotify(WindowState& window, const NMHDR& header);
  // Buttons lower than this many layout pixels draw themselves.
  static constexpr int kLowButtonHeight = 18;
  void DrawLowButton(const DRAWITEMSTRUCT& item) const;
  void HandleActivation(WindowState& window, bool active);

  // Scaling and the interface font.
  void HandleDpiChange(WindowState& window, UINT dpi, const RECT& suggested);
  // The title bar's and the taskbar's icon for the window's DPI.
  void ApplyIcons(WindowState& window);
  void PlaceControl(ControlState& control, UINT dpi);
  std::vector<CaptionRoom> CaptionRooms(const ControlState& control) const;
  // Makes the interface font smaller, in every window, when a caption of
  // `control` would not fit in it.
  void FitFontTo(const ControlState& control);
  void ApplyFont(WindowState& window);

  // Keys that the windows as a whole handle before any control sees them:
  // Tab and Shift+Tab, Enter on list views and buttons, Delete on list views
  // and the shortcuts (Ctrl+F). True when taken.
  bool HandleKey(const MSG& message);
  // Hands one message of the thread's queue to its window, as WaitEvent and
  // WaitEventFor both do; false for WM_QUIT, which it turns into a close request.
  bool Deliver(const MSG& message);
  Event TakeEvent();
  void MoveFocus(WindowState& window, bool backwards);
  bool IsTabStop(const ControlState& control) const;

  void Report(const Event& event);
  void ReportControl(int control, ControlEventType type, bool byKeyboard = false);
  WindowState* WindowOf(HWND handle);
  WindowState* WindowNumbered(int window);
  ControlState* ControlNumbered(int control);
  ControlState* FindListView(int control);
  ControlState* ControlOfHandle(HWND handle);
  HWND CreateControl(int control, ControlKind kind, const wchar_t* className, DWORD style,
                     DWORD extendedStyle, const Rect& box, std::string_view text);
  void ApplyRowCount(ControlState& listView);
  int SelectedRow(const ControlState& listView) const;
  // Owner of a prompt: the prompt owner while it is shown and enabled, else
  // our window in the foreground, if any.
  HWND PromptOwner() const;

  HINSTANCE instance_;
  ATOM windowClass_ = 0;
  LOGFONTW font_{};           // the interface font, its height in layout pixels
  HFONT codeFont_ = nullptr;  // for code views, made with the first one
  HMODULE richEditLibrary_ = nullptr;
  bool comInitialized_ = false;
  bool choiceTooLong_ = false;
  std::map<int, std::unique_ptr<WindowState>> windows_;
  std::map<int, std::unique_ptr<ControlState>> controls_;
  int currentWindow_ = -1;
  int promptOwner_ = -1;
  std::deque<Event> events_;
  std::function<void()> sessionEndShutDown_;
  // Set while the program itself changes a control, whose notifications are
  // then no user's doing.
  int quietDepth_ = 0;
};

}  // namespace quill
