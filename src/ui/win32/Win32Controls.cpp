#include <algorithm>
#include <cstdint>
#include <string>

#include "platform/windows/WideText.h"
#include "ui/TextForWidget.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Win32Toolkit.h"

namespace quill {
namespace {

// Child-window identifiers stay clear of IDOK and IDCANCEL, which Windows
// itself sends for Enter and Escape in some controls.
constexpr int kControlIdBase = 1000;

constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;

// Programmatic changes run inside one of these; the notifications they cause
// are not reported as events.
class Quiet {
 public:
  explicit Quiet(int& depth) : depth_(depth) { ++depth_; }
  ~Quiet() { --depth_; }
  Quiet(const Quiet&) = delete;
  Quiet& operator=(const Quiet&) = delete;

 private:
  int& depth_;
};

// Fields get no more than they can lay out; a label or button shows its
// caption whole.
std::string ShownText(ControlKind kind, std::string_view text) {
  if (kind == ControlKind::TextField) return TextForWidget(text, kFieldTextLimit);
  if (kind == ControlKind::MultiLineField) return TextForWidget(text, kMultiLineTextLimit);
  return std::string(text);
}

// A group box paints its edge and caption but not what lies inside, which
// its parent (clipping its children) does not paint either; after a
// minimise or another window over it the inside would show what was there
// before. It fills its inside with the dialog face first, which covers no
// control since the frame lies beneath them all and clips its siblings.
LRESULT CALLBACK FrameProcedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR) {
  if (message == WM_ERASEBKGND) {
    RECT inside{};
    ::GetClientRect(frame, &inside);
    ::FillRect(reinterpret_cast<HDC>(wParam), &inside, ::GetSysColorBrush(COLOR_BTNFACE));
    return TRUE;
  }
  return ::DefSubclassProc(frame, message, wParam, lParam);
}

// A list view's letters go to the program's type-ahead instead of Windows'
// own, which collects them by a rule of its own and compares by another.
LRESULT CALLBACK ListViewProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR control, DWORD_PTR toolkit) {
  if (message == WM_CHAR && reinterpret_cast<Win32Toolkit*>(toolkit)->TypeAhead(
                                static_cast<int>(control), static_cast<wchar_t>(wParam))) {
    return 0;
  }
  return ::DefSubclassProc(list, message, wParam, lParam);
}

bool IsCaptioned(ControlKind kind) {
  return kind == ControlKind::Frame || kind == ControlKind::Label || kind == ControlKind::Button;
}

}  // namespace

HWND Win32Toolkit::CreateControl(int control, ControlKind kind, const wchar_t* className,
                                 DWORD style, DWORD extendedStyle, const Rect& box,
                                 std::string_view text) {
  WindowState* window = WindowNumbered(currentWindow_);
  if (window == nullptr) return nullptr;
  if (controls_.count(control) != 0) return nullptr;
  const std::wstring wideText = WideFromText(ShownText(kind, text));
  Quiet quiet(quietDepth_);
  HWND handle = ::CreateWindowExW(
      extendedStyle, className, wideText.c_str(), kChildStyle | style, 0, 0, 0, 0, window->handle,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kControlIdBase + control)), instance_, nullptr);
  if (handle == nullptr) return nullptr;
  ::SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(window->font), FALSE);
  auto owned = std::make_unique<ControlState>();
  ControlState& state = *owned;
  state.number = control;
  state.window = window->number;
  state.kind = kind;
  state.handle = handle;
  state.box = {box};
  state.bordered = (extendedStyle & WS_EX_STATICEDGE) != 0;
  if (IsCaptioned(kind)) state.caption = wideText;
  controls_[control] = std::move(owned);
  window->tabOrder.push_back(control);
  PlaceControl(state, window->dpi);
  // A new child goes beneath its siblings. Frames stay beneath everything,
  // so that they never hide the controls they surround; the order on screen
  // is not the Tab order, which is our own.
  ::SetWindowPos(handle, kind == ControlKind::Frame ? HWND_BOTTOM : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  FitFontTo(state);
  return handle;
}

void Win32Toolkit::CreateFrame(int control, const Rect& box, std::string_view caption) {
  HWND frame = CreateControl(control, ControlKind::Frame, WC_BUTTONW, BS_GROUPBOX, 0, box, caption);
  if (frame != nullptr) ::SetWindowSubclass(frame, &FrameProcedure, 0, 0);
}

void Win32Toolkit::CreateLabel(int control, const Rect& box, std::string_view text, bool bordered) {
  CreateControl(control, ControlKind::Label, WC_STATICW, SS_LEFT | SS_NOPREFIX,
                bordered ? WS_EX_STATICEDGE : 0, box, text);
}

void Win32Toolkit::CreateButton(int control, const Rect& box, std::string_view caption,
                                bool isDefault) {
  // A button lower than the usual draws itself (DrawLowButton): the system's
  // focus rectangle, three pixels in from its edge, would cross its caption.
  const DWORD kind = box.height < kLowButtonHeight ? BS_OWNERDRAW
                     : isDefault                   ? BS_DEFPUSHBUTTON
                                                   : BS_PUSHBUTTON;
  CreateControl(control, ControlKind::Button, WC_BUTTONW, WS_TABSTOP | kind, 0, box, caption);
}

void Win32Toolkit::DrawLowButton(const DRAWITEMSTRUCT& item) const {
  HDC dc = item.hDC;
  RECT box = item.rcItem;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  const bool disabled = (item.itemState & ODS_DISABLED) != 0;
  // The face as the other buttons have it: the theme's where one is on.
  HTHEME theme = ::IsAppThemed() ? ::OpenThemeData(item.hwndItem, L"BUTTON") : nullptr;
  if (theme != nullptr) {
    const int state = disabled ? PBS_DISABLED : pushed ? PBS_PRESSED : PBS_NORMAL;
    if (::IsThemeBackgroundPartiallyTransparent(theme, BP_PUSHBUTTON, state)) {
      ::DrawThemeParentBackground(item.hwndItem, dc, &box);
    }
    ::DrawThemeBackground(theme, dc, BP_PUSHBUTTON, state, &box, nullptr);
    ::CloseThemeData(theme);
  } else {
    ::DrawFrameControl(
        dc, &box, DFC_BUTTON,
        DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0u) | (disabled ? DFCS_INACTIVE : 0u));
  }
  std::wstring caption(static_cast<std::size_t>(::GetWindowTextLengthW(item.hwndItem)) + 1, L'\0');
  caption.resize(static_cast<std::size_t>(
      ::GetWindowTextW(item.hwndItem, caption.data(), static_cast<int>(caption.size()))));
  RECT text = box;
  if (pushed) ::OffsetRect(&text, 1, 1);
  HGDIOBJ previous =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(item.hwndItem, WM_GETFONT, 0, 0)));
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE |
                  ((item.itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0u));
  ::SelectObject(dc, previous);
  // The focus rectangle a pixel inside the edge, in the air around the
  // caption, which the system's (three pixels in) would cross.
  if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
    const int inset = ScaleToDpi(1, WindowDpi(item.hwndItem));
    RECT focus = box;
    ::InflateRect(&focus, -inset, -inset);
    ::DrawFocusRect(dc, &focus);
  }
}

void Win32Toolkit::CreateTextField(int control, const Rect& box, std::string_view text,
                                   bool readOnly) {
  HWND field = CreateControl(control, ControlKind::TextField, WC_EDITW,
                             WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0),
                             WS_EX_CLIENTEDGE, box, text);
  if (field != nullptr) ::SendMessageW(field, EM_SETLIMITTEXT, 0, 0);
}

void Win32Toolkit::CreateMultiLineField(int control, const Rect& box, std::string_view text) {
  // ES_AUTOHSCROLL turns wrapping off: a long line runs on sideways behind
  // the horizontal scroll bar. The edit control keeps line breaks as CR LF.
  HWND field = CreateControl(control, ControlKind::MultiLineField, WC_EDITW,
                             WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_LEFT | ES_MULTILINE |
                                 ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                             WS_EX_CLIENTEDGE, box, text);
  if (field != nullptr) ::SendMessageW(field, EM_SETLIMITTEXT, 0, 0);
}

void Win32Toolkit::CreateListView(int control, const Rect& box, std::string_view firstColumnTitle,
                                  int firstColumnWidth) {
  // A virtual list: the rows live here and Windows asks for the visible
  // cells, which keeps a list of tens of thousands of rows quick to fill.
  HWND list = CreateControl(control, ControlKind::ListView, WC_LISTVIEWW,
                            WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                LVS_OWNERDATA | LVS_NOSORTHEADER,
                            WS_EX_CLIENTEDGE, box, "");
  if (list == nullptr) return;
  ::SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_GRIDLINES,
                 LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  AddColumn(control, 0, firstColumnTitle, firstColumnWidth);
  ::SetWindowSubclass(list, &ListViewProcedure, static_cast<UINT_PTR>(control),
                      reinterpret_cast<DWORD_PTR>(this));
}

bool Win32Toolkit::TypeAhead(int control, wchar_t typed) {
  ControlState* list = FindListView(control);
  const auto isDown = [](int key) { return (::GetKeyState(key) & 0x8000) != 0; };
  if (list == nullptr || typed < L' ' || isDown(VK_CONTROL) || isDown(VK_MENU)) {
    return false;
  }
  // About the pause after which Windows' own list views start anew.
  if (!list->typed) list->typed.emplace(static_cast<std::int64_t>(::GetDoubleClickTime()));
  const int current = SelectedRow(*list);
  const auto nameOf = [list](int row) { return list->CellAt(static_cast<std::size_t>(row), 0); };
  const int row = list->typed->Type(TextFromWide(std::wstring_view(&typed, 1)),
                                    static_cast<std::int64_t>(::GetTickCount64()),
                                    static_cast<int>(list->RowCount()), nameOf, current);
  if (row == -1 || row == current) return true;
  // Not quiet: the selection change is the user's, reported as a click's is.
  LVITEMW clear{};
  clear.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list->handle, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&clear));
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list->handle, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  ::SendMessageW(list->handle, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), TRUE);
  return true;
}

void Win32Toolkit::EnableControl(int control, bool enabled) {
  if (ControlState* state = ControlNumbered(control)) ::EnableWindow(state->handle, enabled);
}

void Win32Toolkit::SetFocus(int control) {
  if (ControlState* state = ControlNumbered(control)) ::SetFocus(state->handle);
}

int Win32Toolkit::ControlHeight(int control) {
  ControlState* state = ControlNumbered(control);
  RECT bounds{};
  if (state == nullptr || !::GetWindowRect(state->handle, &bounds)) return 0;
  const WindowState* window = WindowNumbered(state->window);
  return ScaleFromDpi(bounds.bottom - bounds.top, window == nullptr ? kLayoutDpi : window->dpi);
}

void Win32Toolkit::ResizeControl(int control, const Rect& box) {
  const auto [x, y, width, height] = box;
  ControlState* state = ControlNumbered(control);
  if (state == nullptr) return;
  const WindowState* window = WindowNumbered(state->window);
  if (window == nullptr) return;
  Box& placed = state->box;
  if (x != -1) placed.x = x;
  if (y != -1) placed.y = y;
  // A window too small for its layout gives negative sizes; they show as
  // zero.
  if (width != -1) placed.width = std::max(width, 0);
  if (height != -1) placed.height = std::max(height, 0);
  PlaceControl(*state, window->dpi);
}

std::string Win32Toolkit::GetText(int control, std::size_t maxChars) {
  ControlState* state = ControlNumbered(control);
  if (state == nullptr) return {};
  if (state->kind == ControlKind::CodeView) return state->code.substr(0, maxChars);
  const int length = ::GetWindowTextLengthW(state->handle);
  if (length <= 0) return {};
  std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
  const int got = ::GetWindowTextW(state->handle, wide.data(), length + 1);
  wide.resize(static_cast<std::size_t>(std::max(got, 0)));
  return TextFromWide(wide, maxChars);
}

void Win32Toolkit::SetText(int control, std::string_view text) {
  ControlState* state = ControlNumbered(control);
  if (state == nullptr) return;
  if (state->kind == ControlKind::CodeView) {
    SetCode(control, text, {}, {});
    return;
  }
  Quiet quiet(quietDepth_);
  ::SetWindowTextW(state->handle, WideFromText(ShownText(state->kind, text)).c_str());
}

void Win32Toolkit::SetReadOnly(int control, bool readOnly) {
  ControlState* state = ControlNumbered(control);
  if (state == nullptr) return;
  if (state->kind != ControlKind::TextField && state->kind != ControlKind::MultiLineField) return;
  ::SendMessageW(state->handle, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

// List views.

Win32Toolkit::ControlState* Win32Toolkit::FindListView(int control) {
  ControlState* state = ControlNumbered(control);
  return state != nullptr && state->kind == ControlKind::ListView ? state : nullptr;
}

void Win32Toolkit::AddColumn(int control, int index, std::string_view title, int width) {
  ControlState* list = FindListView(control);
  if (list == nullptr) return;
  const WindowState* window = WindowNumbered(list->window);
  if (window == nullptr) return;
  std::wstring wideTitle = WideFromText(title);
  LVCOLUMNW column{};
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = ScaleToDpi(width, window->dpi);
  column.pszText = wideTitle.data();
  column.iSubItem = index;
  const auto at = ::SendMessageW(list->handle, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(&column));
  if (at < 0) return;
  const auto position = std::min(static_cast<std::size_t>(at), list->columns.size());
  list->columns.insert(list->columns.begin() + static_cast<std::ptrdiff_t>(position),
                       ColumnTitle{std::move(wideTitle), width});
  FitFontTo(*list);
}

void Win32Toolkit::SetColumnWidth(int control, int column, int width) {
  ControlState* list = FindListView(control);
  if (list == nullptr || column < 0 || width < 0) return;
  const auto at = static_cast<std::size_t>(column);
  const WindowState* window = WindowNumbered(list->window);
  if (window == nullptr || at >= list->columns.size()) return;
  // Kept in layout pixels, as the DPI changes scale them again.
  list->columns[at].width = width;
  ::SendMessageW(list->handle, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
                 MAKELPARAM(ScaleToDpi(width, window->dpi), 0));
}

void Win32Toolkit::ShowFirstColumn(int control) {
  ControlState* list = FindListView(control);
  if (list == nullptr) return;
  const int sideways = ::GetScrollPos(list->handle, SB_HORZ);
  if (sideways != 0) ::SendMessageW(list->handle, LVM_SCROLL, static_cast<WPARAM>(-sideways), 0);
}

void Win32Toolkit::ApplyRowCount(ControlState& list) {
  ::SendMessageW(list.handle, LVM_SETITEMCOUNT, list.RowCount(), LVSICF_NOSCROLL);
}

int Win32Toolkit::SelectedRow(const ControlState& list) const {
  return static_cast<int>(
      ::SendMessageW(list.handle, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void Win32Toolkit::SetRows(int control, std::vector<ListRow> rows) {
  ControlState* list = FindListView(control);
  if (list == nullptr) return;
  Quiet quiet(quietDepth_);
  list->rows = std::move(rows);
  list->cells = nullptr;
  ::SendMessageW(list->handle, LVM_DELETEALLITEMS, 0, 0);
  ApplyRowCount(*list);
  ::InvalidateRect(list->handle, nullptr, FALSE);
}

void Win32Toolkit::SetRowView(int control, std::size_t count, CellText cells) {
  ControlState* list = FindListView(control);
  if (list == nullptr) return;
  Quiet quiet(quietDepth_);
  list->rows.clear();
  list->viewCount = count;
  list->cells = std::move(cells);
  ::SendMessageW(list->handle, LVM_DELETEALLITEMS, 0, 0);
  ApplyRowCount(*list);
  ::InvalidateRect(list->handle, nullptr, FALSE);
}

void Win32Toolkit::RepaintRows(int control) {
  ControlState* list = FindListView(control);
  if (list != nullptr) ::InvalidateRect(list->handle, nullptr, FALSE);
}

int Win32Toolkit::RowCount(int control) {
  ControlState* list = FindListView(control);
  return list == nullptr ? 0 : static_cast<int>(list->RowCount());
}

bool Win32Toolkit::IsRowSelected(int control, int row) {
  ControlState* list = FindListView(control);
  if (list == nullptr || row < 0 || row >= static_cast<int>(list->RowCount())) return false;
  return ::SendMessageW(list->handle, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) !=
         0;
}

int Win32Toolkit::SelectedRow(int control) {
  ControlState* list = FindListView(control);
  return list == nullptr ? -1 : SelectedRow(*list);
}

void Win32Toolkit::SetRowSelected(int control, int row, bool selected) {
  ControlState* list = FindListView(control);
  if (list == nullptr || row < 0 || row >= static_cast<int>(list->RowCount())) return;
  Quiet quiet(quietDepth_);
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = selected ? LVIS_SELECTED | LVIS_FOCUSED : 0;
  ::SendMessageW(list->handle, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
}

void Win32Toolkit::ScrollRowIntoView(int control, int row) {
  ControlState* list = FindListView(control);
  if (list == nullptr || row < 0 || row >= static_cast<int>(list->RowCount())) return;
  // TRUE: a row that is already partly visible stays where it is.
  ::SendMessageW(list->handle, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), TRUE);
}

LRESULT Win32Toolkit::HandleNotify(WindowState& window, const NMHDR& header) {
  ControlState* list = ControlOfHandle(header.hwndFrom);
  if (list == nullptr || list->kind != ControlKind::ListView || list->handle != header.hwndFrom) {
    return ::DefWindowProcW(window.handle, WM_NOTIFY, header.idFrom,
                            reinterpret_cast<LPARAM>(&header));
  }
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      auto& item = const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)).item;
      if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) break;
      const auto row = static_cast<std::size_t>(item.iItem);
      const auto column = static_cast<std::size_t>(item.iSubItem);
      std::wstring text;
      if (item.iItem >= 0 && item.iSubItem >= 0) {
        text = WideFromText(TextForWidget(list->CellAt(row, column), kCellTextLimit));
      }
      const std::size_t room = static_cast<std::size_t>(item.cchTextMax) - 1;
      const std::size_t length = std::min(text.size(), room);
      std::copy_n(text.begin(), length, item.pszText);
      // A cell longer than Windows' buffer shows that it goes on.
      if (length < text.size() && length > 0) item.pszText[length - 1] = L'\u2026';
      item.pszText[length] = L'\0';
      break;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      if ((change.uChanged & LVIF_STATE) != 0 &&
          ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0) {
        ReportControl(list->number, ControlEventType::Changed);
      }
      break;
    }
    case LVN_ODSTATECHANGED:
    case NM_CLICK:
    case NM_RCLICK:
      ReportControl(list->number, ControlEventType::Changed);
      break;
    case NM_DBLCLK:
      ReportControl(list->number, ControlEventType::Activated);
      break;
    default:
      break;
  }
  return 0;
}

}  // namespace quill
