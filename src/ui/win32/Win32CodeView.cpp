// Code views (a read-only rich edit control), popup menus and the window
// geometry of the Win32 backend.
#include <algorithm>
#include <cwchar>

#include "platform/windows/WideText.h"
#include "ui/CodeColours.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/InterfaceFont.h"
#include "ui/win32/Win32Toolkit.h"

#include <richedit.h>

namespace quill {
namespace {

COLORREF ColourOf(Rgb rgb) {
  return RGB(rgb.red, rgb.green, rgb.blue);
}

// Where each byte offset that a span begins or ends at lies in the text as
// the control holds it, converted piece by piece between those offsets.
struct ShownCode {
  std::wstring text;
  std::vector<std::size_t> byteOffsets;
  std::vector<LONG> positions;

  LONG PositionOf(std::size_t offset) const {
    const auto at = std::lower_bound(byteOffsets.begin(), byteOffsets.end(), offset);
    if (at == byteOffsets.end()) return positions.empty() ? 0 : positions.back();
    return positions[static_cast<std::size_t>(at - byteOffsets.begin())];
  }
};

ShownCode ConvertCode(std::string_view bytes, const std::vector<Token>& tokens,
                      const std::vector<MarkedRange>& marks) {
  ShownCode shown;
  shown.byteOffsets = {0, bytes.size()};
  for (const Token& token : tokens) {
    shown.byteOffsets.push_back(token.offset);
    shown.byteOffsets.push_back(token.offset + token.length);
  }
  for (const MarkedRange& mark : marks) {
    shown.byteOffsets.push_back(mark.offset);
    shown.byteOffsets.push_back(mark.offset + mark.length);
  }
  auto& offsets = shown.byteOffsets;
  std::sort(offsets.begin(), offsets.end());
  offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
  std::erase_if(offsets, [&](std::size_t offset) { return offset > bytes.size(); });
  shown.positions.assign(offsets.size(), 0);
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    shown.positions[i] = static_cast<LONG>(shown.text.size());
    if (i + 1 < offsets.size()) {
      shown.text += WideFromText(bytes.substr(offsets[i], offsets[i + 1] - offsets[i]));
    }
  }
  // The control ends a paragraph at CR; a LF would be one more break, as in
  // the Qt view, so that positions stay one character per byte of line end.
  std::replace(shown.text.begin(), shown.text.end(), L'\n', L'\r');
  return shown;
}

void FormatRange(HWND view, LONG from, LONG to, const CHARFORMAT2W& format) {
  if (to <= from) return;
  CHARRANGE range{from, to};
  ::SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  ::SendMessageW(view, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
}

// The colours for the control's background, the system's window colour.
CodeColours ColoursOfTheSystem() {
  const COLORREF window = ::GetSysColor(COLOR_WINDOW);
  return CodeColoursFor({GetRValue(window), GetGValue(window), GetBValue(window)});
}

CHARFORMAT2W ColourFormat(Rgb rgb) {
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_COLOR;
  format.crTextColor = ColourOf(rgb);
  return format;
}

}  // namespace

void Win32Toolkit::CreateCodeView(int control, const Rect& box) {
  if (richEditLibrary_ == nullptr) richEditLibrary_ = ::LoadLibraryW(L"Msftedit.dll");
  const wchar_t* className = MSFTEDIT_CLASS;
  if (richEditLibrary_ == nullptr) {
    richEditLibrary_ = ::LoadLibraryW(L"Riched20.dll");
    className = RICHEDIT_CLASSW;
  }
  HWND view =
      CreateControl(control, ControlKind::CodeView, className,
                    WS_TABSTOP | WS_BORDER | WS_HSCROLL | WS_VSCROLL | ES_MULTILINE | ES_READONLY |
                        ES_AUTOHSCROLL | ES_AUTOVSCROLL | ES_NOHIDESEL | ES_DISABLENOSCROLL,
                    WS_EX_CLIENTEDGE, box, "");
  if (view == nullptr) return;
  if (codeFont_ == nullptr) {
    LOGFONTW font = MessageFontAtLayoutDpi();
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    std::wcsncpy(font.lfFaceName, L"Courier New", LF_FACESIZE - 1);
    const WindowState* window = WindowNumbered(currentWindow_);
    codeFont_ = CreateFontForDpi(font, window != nullptr ? window->dpi : SystemDpi());
  }
  if (codeFont_ != nullptr) {
    ::SendMessageW(view, WM_SETFONT, reinterpret_cast<WPARAM>(codeFont_), FALSE);
  }
  // The whole text, however long a procedure is.
  ::SendMessageW(view, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
}

void Win32Toolkit::SetCode(int control, std::string_view text, const std::vector<Token>& tokens,
                           const std::vector<MarkedRange>& marks) {
  ControlState* state = ControlNumbered(control);
  if (state == nullptr || state->kind != ControlKind::CodeView) return;
  const ShownCode shown = ConvertCode(text, tokens, marks);
  const CodeColours colours = ColoursOfTheSystem();
  state->code = std::string(text);
  HWND view = state->handle;
  // Formatting selects ranges; nothing of it is the user's doing.
  ++quietDepth_;
  ::SendMessageW(view, WM_SETREDRAW, FALSE, 0);
  ::SetWindowTextW(view, shown.text.c_str());
  FormatRange(view, 0, static_cast<LONG>(shown.text.size()), ColourFormat(colours.Plain()));
  for (const Token& token : tokens) {
    FormatRange(view, shown.PositionOf(token.offset), shown.PositionOf(token.offset + token.length),
                ColourFormat(colours.Token(token.kind)));
  }
  CHARFORMAT2W background{};
  background.cbSize = sizeof background;
  background.dwMask = CFM_BACKCOLOR;
  background.crBackColor = ColourOf(colours.Mark());
  for (const MarkedRange& mark : marks) {
    FormatRange(view, shown.PositionOf(mark.offset), shown.PositionOf(mark.offset + mark.length),
                background);
  }
  // The caret at the end of the first mark, then at its start: the control
  // scrolls each into view, so the whole mark is.
  LONG caret = 0;
  LONG markEnd = 0;
  if (!marks.empty()) {
    caret = shown.PositionOf(marks.front().offset);
    markEnd = shown.PositionOf(marks.front().offset + marks.front().length);
  }
  ::SendMessageW(view, WM_SETREDRAW, TRUE, 0);
  // From the top, then down until the mark's line is in view.
  POINT top{0, 0};
  ::SendMessageW(view, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&top));
  CHARRANGE end{markEnd, markEnd};
  ::SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  ::SendMessageW(view, EM_SCROLLCARET, 0, 0);
  CHARRANGE at{caret, caret};
  ::SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&at));
  ::SendMessageW(view, EM_SCROLLCARET, 0, 0);
  // With drawing held back the control did not redraw its scroll bars for
  // the new text: the frame (they are part of it) is drawn again with the rest.
  ::RedrawWindow(view, nullptr, nullptr,
                 RDW_ERASE | RDW_FRAME | RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  --quietDepth_;
}

int Win32Toolkit::PopupMenu(const std::vector<MenuItem>& items) {
  HMENU menu = ::CreatePopupMenu();
  if (menu == nullptr) return -1;
  for (const MenuItem& item : items) {
    // "&" marks the access key, as Windows reads it.
    const std::wstring text = WideFromText(item.text);
    ::AppendMenuW(menu,
                  MF_STRING | (item.enabled ? 0u : MF_GRAYED) | (item.checked ? MF_CHECKED : 0u),
                  static_cast<UINT_PTR>(item.command), text.c_str());
  }
  POINT at{};
  ::GetCursorPos(&at);
  HWND focus = ::GetFocus();
  RECT area{};
  if (focus != nullptr && ::GetWindowRect(focus, &area) && !::PtInRect(&area, at)) {
    at = {area.left + (area.right - area.left) / 2, area.top + (area.bottom - area.top) / 2};
  }
  HWND owner = PromptOwner();
  const int chosen = static_cast<int>(::TrackPopupMenuEx(
      menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, owner, nullptr));
  ::DestroyMenu(menu);
  return chosen == 0 ? -1 : chosen;
}

WindowGeometry Win32Toolkit::GetWindowGeometry(int window) {
  WindowState* state = WindowNumbered(window);
  RECT frame{};
  RECT client{};
  if (state == nullptr || !::GetWindowRect(state->handle, &frame) ||
      !::GetClientRect(state->handle, &client)) {
    return {};
  }
  return {frame.left, frame.top, ScaleFromDpi(client.right - client.left, state->dpi),
          ScaleFromDpi(client.bottom - client.top, state->dpi)};
}

WindowGeometry Win32Toolkit::GetWindowFrame(int window) {
  WindowState* state = WindowNumbered(window);
  RECT frame{};
  if (state == nullptr || !::GetWindowRect(state->handle, &frame)) return {};
  return {frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top};
}

WindowGeometry Win32Toolkit::WorkAreaAt(int x, int y) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!::GetMonitorInfoW(::MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTOPRIMARY), &monitor)) {
    return {0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  }
  const RECT& area = monitor.rcWork;
  return {area.left, area.top, area.right - area.left, area.bottom - area.top};
}

void Win32Toolkit::SetWindowGeometry(int window, const WindowGeometry& geometry) {
  WindowState* state = WindowNumbered(window);
  if (state == nullptr) return;
  const auto style = static_cast<DWORD>(::GetWindowLongPtrW(state->handle, GWL_STYLE));
  const int width = ScaleToDpi(std::max(geometry.width, 0), state->dpi);
  const int height = ScaleToDpi(std::max(geometry.height, 0), state->dpi);
  const RECT frame = OuterRectForClient(width, height, style, state->dpi);
  const int outerWidth = frame.right - frame.left;
  const int outerHeight = frame.bottom - frame.top;
  // A monitor that is gone since must not keep the window out of reach: the
  // middle of its title bar has to be on some screen.
  const POINT title{geometry.x + outerWidth / 2, geometry.y + (outerHeight - height) / 4};
  int x = geometry.x;
  int y = geometry.y;
  if (::MonitorFromPoint(title, MONITOR_DEFAULTTONULL) == nullptr) {
    x = (::GetSystemMetrics(SM_CXSCREEN) - outerWidth) / 2;
    y = (::GetSystemMetrics(SM_CYSCREEN) - outerHeight) / 2;
  }
  SetClientSize(state->handle, x, y, false, width, height, state->dpi);
}

}  // namespace quill
