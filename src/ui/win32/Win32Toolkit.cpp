/*
 * Turns window messages into a queue of events that the program takes one at a time, and owns the
 * life of the windows behind its window numbers. A wait pumps the thread's queue through Deliver,
 * which offers keys to HandleKey first and dispatches the rest to WindowProcedure and on to
 * HandleMessage; both ends append to events_, and TakeEvent removes the oldest. Windows and
 * controls live in two maps by number, and a window's tabOrder ties them together. OpenWindow must
 * come before calls that name a window, and CloseWindow clears a window's controls, handles and
 * queued events together.
 */
#include "ui/win32/Win32Toolkit.h"

#include <algorithm>
#include <cstdint>

#include "platform/windows/WideText.h"
#include "ui/win32/Dpi.h"

namespace quill {
namespace {

constexpr wchar_t kWindowClassName[] = L"QuillstashWindow";

// Turns the toolkit's own flag bits into a Win32 style. WS_VISIBLE is left out, so showing is a
// separate step, and WS_CLIPCHILDREN keeps the background from being painted over the controls.
DWORD WindowStyle(unsigned flags) {
  // A window never gets a maximise button.
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  if (flags & kSystemMenu) style |= WS_SYSMENU;
  if (flags & kMinimizeButton) style |= WS_MINIMIZEBOX;
  if (flags & kSizingBorder) style |= WS_THICKFRAME;
  return style;
}

// Centred on `area`, each half rounded down.
POINT CentredOn(const RECT& area, int width, int height) {
  // For an area from 0 to 1920 and a window 801 wide, this gives 0 + 960 - 400 = 560. An area that
  // does not start at 0, such as an owner window, shifts the result by its left and top.
  const int areaWidth = area.right - area.left;
  const int areaHeight = area.bottom - area.top;
  return {area.left + areaWidth / 2 - width / 2, area.top + areaHeight / 2 - height / 2};
}

// Keyboard and mouse messages, including the mouse on title bar and borders. The ranges include
// both ends. Deliver uses this to end a wait that brought no event of its own.
bool IsUserInput(UINT message) {
  return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
         (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) ||
         (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONDBLCLK);
}

// The high bit means down; the low bit is only the toggle state. GetKeyState answers as of the
// message being handled, not the present moment, so a modifier released since the key press still
// counts.
bool IsKeyDown(int key) {
  return (::GetKeyState(key) & 0x8000) != 0;
}

}  // namespace

Win32Toolkit::Win32Toolkit(HINSTANCE instance) : instance_(instance) {
  // The file requester hosts shell extensions, which want a single-threaded
  // COM apartment on the thread that shows it.
  comInitialized_ =
      SUCCEEDED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE));

  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &Win32Toolkit::WindowProcedure;
  windowClass.hInstance = instance_;
  // The program's icon, for the title bar and the taskbar.
  windowClass.hIcon = ::LoadIconW(instance_, MAKEINTRESOURCEW(1));
  // Falls back on the system's stock icon when the program carries no icon resource 1.
  if (windowClass.hIcon == nullptr) windowClass.hIcon = ::LoadIconW(nullptr, IDI_APPLICATION);
  windowClass.hIconSm = static_cast<HICON>(
      ::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, ::GetSystemMetrics(SM_CXSMICON),
                   ::GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // Windows takes a system colour in place of a brush when it is passed as its index plus one, so
  // that index 0 is not mistaken for no brush.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kWindowClassName;
  // The atom is 0 when registration fails. The constructor does not report that; OpenWindow then
  // returns false for any window.
  windowClass_ = ::RegisterClassExW(&windowClass);

  font_ = MessageFontAtLayoutDpi();
}

// The order matters: a window class cannot be unregistered while a window of it exists, and the
// code font and the rich edit library must outlast the controls that use them. The loop asks for
// the first window afresh each time, since closing one can also close the windows it owns.
Win32Toolkit::~Win32Toolkit() {
  while (!windows_.empty()) CloseWindow(windows_.begin()->first);
  if (codeFont_ != nullptr) ::DeleteObject(codeFont_);
  if (richEditLibrary_ != nullptr) ::FreeLibrary(richEditLibrary_);
  if (windowClass_ != 0) ::UnregisterClassW(kWindowClassName, instance_);
  // A successful CoInitializeEx has to be balanced by one CoUninitialize, also when COM was
  // already initialised on this thread; a failed one must not be.
  if (comInitialized_) ::CoUninitialize();
}

// Width and height are the client area in layout pixels. Returns false when the class is not
// registered or Windows refuses the window. A number already in use is closed first, so after a
// failed creation the earlier window is gone too.
bool Win32Toolkit::OpenWindow(int window, int width, int height, std::string_view title,
                              unsigned flags) {
  if (windowClass_ == 0) return false;
  if (windows_.count(window) != 0) CloseWindow(window);

  const DWORD style = WindowStyle(flags);
  // Sized for the primary monitor first, where Windows puts it; once it
  // exists it knows its own monitor.
  UINT dpi = SystemDpi();
  const RECT frame =
      OuterRectForClient(ScaleToDpi(width, dpi), ScaleToDpi(height, dpi), style, dpi);
  // The right and bottom edges serve as width and height, which relies on the rectangle starting
  // at (0, 0).
  const int outerWidth = frame.right;
  const int outerHeight = frame.bottom;

  const RECT screen{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
  POINT place = CentredOn(screen, outerWidth, outerHeight);
  HWND owner = nullptr;
  if (flags & kWindowCentered) {
    // Owned by the active window, so that it stays in front of it and a click
    // on the (disabled) owner brings it forward.
    owner = ::GetActiveWindow();
    RECT active{};
    if (owner != nullptr && ::GetWindowRect(owner, &active)) {
      place = CentredOn(active, outerWidth, outerHeight);
      // A dialog wider than its owner could start off the screen: with an owner from 0 to 200 and
      // a dialog 400 wide, 0 + 100 - 200 = -100 becomes 0.
      place.x = std::max<LONG>(place.x, 0);
      place.y = std::max<LONG>(place.y, 0);
    }
  }

  // The state exists before its window because messages arrive while CreateWindowExW is still
  // running. It is allocated on the heap, so the pointer Windows keeps stays valid when ownership
  // moves into windows_.
  auto state = std::make_unique<WindowState>();
  state->toolkit = this;
  state->number = window;
  const std::wstring wideTitle = WideFromText(title);
  HWND handle = ::CreateWindowExW(0, kWindowClassName, wideTitle.c_str(), style, place.x, place.y,
                                  outerWidth, outerHeight, owner, nullptr, instance_, state.get());
  if (handle == nullptr) return false;
  state->handle = handle;
  // The monitor the window landed on may have another DPI than the system, so the client area is
  // sized again from the layout pixels. For 400 layout pixels that is 400 at 96 DPI but 600 at
  // 144.
  dpi = WindowDpi(handle);
  SetClientSize(handle, 0, 0, true, ScaleToDpi(width, dpi), ScaleToDpi(height, dpi), dpi);
  state->dpi = dpi;
  state->font = CreateFontForDpi(font_, dpi);
  ApplyIcons(*state);
  // From here on the window is found by number, which ShowWindow below needs. A failed opening
  // returns before this and leaves the maps and the current window as they were.
  windows_[window] = std::move(state);
  currentWindow_ = window;
  // Created without WS_VISIBLE: a hidden window is built, placed and filled
  // out of sight, and ShowWindow shows it.
  if ((flags & kOpenHidden) == 0) ShowWindow(window);
  return true;
}

void Win32Toolkit::ShowWindow(int window) {
  const WindowState* state = WindowNumbered(window);
  // Also returns for a window that is already visible, so repeated calls do not activate it again.
  if (state == nullptr || ::IsWindowVisible(state->handle)) return;
  ::ShowWindow(state->handle, SW_SHOW);
  ::UpdateWindow(state->handle);
}

// Tears down in a fixed order: owned windows, control states, the native window, then the font and
// icons it was using, and last the state itself. An unknown number does nothing.
void Win32Toolkit::CloseWindow(int window) {
  WindowState* state = WindowNumbered(window);
  if (state == nullptr) return;
  // Windows destroys the windows a window owns along with it.
  std::vector<int> owned;
  // Numbers are collected first because the recursive calls erase from windows_, which must not
  // happen while it is being iterated. Only direct ownership is looked up; the recursion reaches
  // windows owned by those.
  for (const auto& [number, other] : windows_) {
    if (::GetWindow(other->handle, GW_OWNER) == state->handle) owned.push_back(number);
  }
  for (int number : owned) CloseWindow(number);
  // Only the states go here. The native controls are children of the window and are destroyed with
  // it.
  for (int control : state->tabOrder) controls_.erase(control);
  HWND handle = state->handle;
  // The window procedure must no longer find the state while Windows tears
  // the window down.
  ::SetWindowLongPtrW(handle, GWLP_USERDATA, 0);
  ::DestroyWindow(handle);
  if (state->font != nullptr) ::DeleteObject(state->font);
  if (state->smallIcon != nullptr) ::DestroyIcon(state->smallIcon);
  if (state->bigIcon != nullptr) ::DestroyIcon(state->bigIcon);
  // Frees the state, so the pointer must not be used below this line. The number is a copy, and
  // stays usable even when the caller took it from the map.
  windows_.erase(window);
  // Events still waiting for this window would otherwise reach the program later and name a window
  // that no longer exists, or a new one opened under the same number.
  std::erase_if(events_, [window](const Event& event) { return event.window == window; });
  if (currentWindow_ == window) currentWindow_ = -1;
}

void Win32Toolkit::EnableWindow(int window, bool enabled) {
  if (WindowState* state = WindowNumbered(window)) ::EnableWindow(state->handle, enabled);
}

void Win32Toolkit::ActivateWindow(int window) {
  WindowState* state = WindowNumbered(window);
  if (state == nullptr) return;
  // Bringing a minimised window to the foreground does not restore it, so that is done first.
  if (::IsIconic(state->handle)) ::ShowWindow(state->handle, SW_RESTORE);
  ::SetForegroundWindow(state->handle);
  ::SetActiveWindow(state->handle);
}

void Win32Toolkit::UseWindow(int window) {
  // An unknown number leaves the current window as it was.
  if (windows_.count(window) != 0) currentWindow_ = window;
}

// The answer is in layout pixels: a client area 600 pixels wide at 144 DPI counts as 400. It is 0
// when there is no current window, as after that window was closed.
int Win32Toolkit::WindowClientWidth() {
  RECT client{};
  const WindowState* window = WindowNumbered(currentWindow_);
  if (window == nullptr || !::GetClientRect(window->handle, &client)) return 0;
  return ScaleFromDpi(client.right - client.left, window->dpi);
}

int Win32Toolkit::WindowClientHeight() {
  RECT client{};
  const WindowState* window = WindowNumbered(currentWindow_);
  if (window == nullptr || !::GetClientRect(window->handle, &client)) return 0;
  return ScaleFromDpi(client.bottom - client.top, window->dpi);
}

// Returns a queued event without touching the message queue; otherwise blocks until a message
// produces one. A message that yields no event just continues the loop.
Event Win32Toolkit::WaitEvent() {
  while (events_.empty()) {
    MSG message{};
    const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    // GetMessageW returns -1 on an error. Treated as a quit, it ends the wait; otherwise the loop
    // could spin on the same error for ever.
    if (got == -1) message.message = WM_QUIT;
    // Deliver has queued a close request by the time it returns false, so TakeEvent finds the
    // queue filled.
    if (!Deliver(message)) break;
  }
  return TakeEvent();
}

// Like WaitEvent, but gives up at a deadline fixed at the start, so messages without an event do
// not extend it. Messages already waiting are handled before the clock is looked at, so a timeout
// of 0, or a negative one, still polls them.
Event Win32Toolkit::WaitEventFor(int timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + static_cast<ULONGLONG>(std::max(timeoutMs, 0));
  while (events_.empty()) {
    MSG message{};
    if (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (!Deliver(message)) break;
      continue;
    }
    const ULONGLONG now = ::GetTickCount64();
    // Returning here also keeps the subtraction below from wrapping, as both times are unsigned.
    // The None event is returned directly and never enters the queue.
    if (now >= deadline) return Event{EventKind::None, -1, -1};
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
  return TakeEvent();
}

bool Win32Toolkit::Deliver(const MSG& message) {
  if (message.message == WM_QUIT) {
    // Someone asked the thread to quit: the same as the user closing the
    // first window, so that the program ends the way it always does.
    Report({EventKind::CloseRequest, windows_.empty() ? -1 : windows_.begin()->first});
    return false;
  }
  WindowState* window = WindowOf(message.hwnd);
  // A key taken here is neither translated nor dispatched: the focused control does not see it,
  // and no WM_CHAR follows from it.
  if (HandleKey(message)) return true;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
  // Mouse moves and keystrokes end a wait as well, so that the program
  // looks at its controls again after anything the user did.
  if (events_.empty() && window != nullptr && IsUserInput(message.message)) {
    Report({EventKind::Other, window->number});
  }
  return true;
}

// The queue must not be empty, since front() on an empty deque is undefined. Both waits make sure
// of that before they call it.
Event Win32Toolkit::TakeEvent() {
  Event event = events_.front();
  events_.pop_front();
  return event;
}

void Win32Toolkit::PaintNow() {
  // A window and its child controls paint what is due at once.
  for (const auto& [number, window] : windows_) {
    ::RedrawWindow(window->handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  }
}

void Win32Toolkit::PaintWindowNow(int window) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  ::RedrawWindow(found->second->handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

// Finds the state through the pointer OpenWindow passes as the creation parameter, stored at
// WM_NCCREATE. Messages before that, and those after CloseWindow has cleared the pointer, get the
// default handling.
LRESULT CALLBACK Win32Toolkit::WindowProcedure(HWND handle, UINT message, WPARAM wParam,
                                               LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<WindowState*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
  if (window == nullptr) return ::DefWindowProcW(handle, message, wParam, lParam);
  // During creation CreateWindowExW has not returned yet, so OpenWindow could not fill in the
  // handle, and HandleMessage needs it for the default handling.
  if (window->handle == nullptr) window->handle = handle;
  return window->toolkit->HandleMessage(*window, message, wParam, lParam);
}

// A case that returns has dealt with the message; one that breaks lets DefWindowProcW handle it as
// well.
LRESULT Win32Toolkit::HandleMessage(WindowState& window, UINT message, WPARAM wParam,
                                    LPARAM lParam) {
  switch (message) {
    case WM_QUERYENDSESSION:
      // The work is kept without a question at the end (WM_ENDSESSION), so
      // nothing holds the session up.
      return TRUE;
    case WM_ENDSESSION:
      // FALSE means that the session is not ending after all, so nothing is shut down.
      if (wParam != FALSE) EndSessionNow(window);
      return 0;
    case WM_CLOSE:
      // The program decides whether the window closes; a disabled window
      // (behind a modal dialog) asks nothing.
      if (::IsWindowEnabled(window.handle)) Report({EventKind::CloseRequest, window.number});
      // The default handling would destroy the window here, behind the program's back; closing is
      // left to CloseWindow.
      return 0;
    case WM_COMMAND: {
      const int code = HIWORD(wParam);
      ControlState* control = ControlOfHandle(reinterpret_cast<HWND>(lParam));
      // Menus and accelerators send no control handle, so they end up here too.
      if (control == nullptr) break;
      if ((control->kind == ControlKind::Button && code == BN_CLICKED) ||
          ((control->kind == ControlKind::TextField ||
            control->kind == ControlKind::MultiLineField) &&
           code == EN_CHANGE)) {
        ReportControl(control->number, ControlEventType::Changed);
      }
      return 0;
    }
    case WM_NOTIFY:
      return HandleNotify(window, *reinterpret_cast<const NMHDR*>(lParam));
    case WM_DRAWITEM: {
      const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item.CtlType != ODT_BUTTON) break;
      DrawLowButton(item);
      return TRUE;
    }
    case WM_CONTEXTMENU: {
      // A right-click on a list view (which has selected the row under it by
      // then) or the menu key while it has the focus.
      const ControlState* control = ControlOfHandle(reinterpret_cast<HWND>(wParam));
      // ControlOfHandle also matches a list view's header, so a right-click there counts as one on
      // the list.
      if (control == nullptr || control->kind != ControlKind::ListView) break;
      // The menu key sends no mouse position: (-1, -1).
      const bool byKey = lParam == static_cast<LPARAM>(-1) || LOWORD(lParam) == 0xFFFF;
      ReportControl(control->number, ControlEventType::ContextMenu, byKey);
      return 0;
    }
    case WM_ACTIVATE:
      HandleActivation(window, LOWORD(wParam) != WA_INACTIVE);
      Report({EventKind::Other, window.number});
      // The default handling is skipped because it would give the focus to the window itself,
      // taking it from the control that HandleActivation has just restored.
      return 0;
    case WM_DPICHANGED:
      HandleDpiChange(window, HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      Report({EventKind::Other, window.number});
      return 0;
    case WM_SIZE:
    case WM_MOVE:
    case WM_EXITSIZEMOVE:
      Report({EventKind::Other, window.number});
      break;
    default:
      break;
  }
  return ::DefWindowProcW(window.handle, message, wParam, lParam);
}

void Win32Toolkit::EndSessionNow(const WindowState& window) {
  EndSession();
  // Every top-level window hears the end; the writes run once.
  if (sessionEndShutDown_) {
    // Moved out and cleared before the call, so that another window's WM_ENDSESSION, even one
    // arriving while the function runs, finds nothing left to run.
    const std::function<void()> shutDown = std::move(sessionEndShutDown_);
    sessionEndShutDown_ = nullptr;
    shutDown();
  }
  Report({EventKind::CloseRequest, window.number});
}

void Win32Toolkit::HandleActivation(WindowState& window, bool active) {
  if (!active) {
    HWND focus = ::GetFocus();
    // A focus outside this window leaves the remembered control as it was.
    if (focus != nullptr && ::IsChild(window.handle, focus)) window.lastFocus = focus;
    return;
  }
  // As a dialog box does: the control that had the focus gets it back.
  if (window.lastFocus != nullptr && ::IsWindow(window.lastFocus) &&
      ::IsChild(window.handle, window.lastFocus) && ::IsWindowEnabled(window.lastFocus)) {
    ::SetFocus(window.lastFocus);
    return;
  }
  if (::IsIconic(window.handle) == FALSE) ::SetFocus(window.handle);
}

bool Win32Toolkit::HandleKey(const MSG& message) {
  // A tab character that reaches us by itself still never goes into a field.
  if (message.message == WM_CHAR && message.wParam == L'\t') {
    // Taken only for our own windows; a message for another window on this thread goes its usual
    // way.
    return WindowOf(message.hwnd) != nullptr;
  }
  if (message.message != WM_KEYDOWN) return false;
  WindowState* window = WindowOf(message.hwnd);
  if (window == nullptr) return false;
  const bool anyModifier = IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU) || IsKeyDown(VK_SHIFT);
  if (message.wParam == VK_ESCAPE && !anyModifier) {
    Event escape{EventKind::Shortcut, window->number};
    const ControlState* focused = ControlOfHandle(::GetFocus());
    // The control is named only if it belongs to the window that got the key; otherwise the event
    // carries just the window.
    if (focused != nullptr && focused->window == window->number) escape.control = focused->number;
    escape.shortcut = Shortcut::Escape;
    Report(escape);
    return true;
  }
  if (message.wParam == VK_DOWN && !anyModifier) {
    const ControlState* focused = ControlOfHandle(::GetFocus());
    // Other kinds keep the Down key for moving their own caret or selection.
    if (focused != nullptr && focused->kind == ControlKind::TextField) {
      ReportControl(focused->number, ControlEventType::DownKey, true);
      return true;
    }
  }
  // The key code is the same with or without Shift, so Ctrl+Shift+F counts too. Alt is excluded
  // because AltGr arrives as Ctrl+Alt.
  if (message.wParam == 'F' && IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU)) {
    Event find{EventKind::Shortcut, window->number};
    const ControlState* focused = ControlOfHandle(::GetFocus());
    if (focused != nullptr && focused->window == window->number) find.control = focused->number;
    find.shortcut = Shortcut::Find;
    Report(find);
    return true;
  }
  if (message.wParam == VK_DELETE && !IsKeyDown(VK_CONTROL) && !IsKeyDown(VK_MENU) &&
      !IsKeyDown(VK_SHIFT)) {
    const ControlState* focused = ControlOfHandle(::GetFocus());
    // Elsewhere Delete must reach the control, where it edits text.
    if (focused == nullptr || focused->kind != ControlKind::ListView) return false;
    ReportControl(focused->number, ControlEventType::DeleteKey);
    return true;
  }
  if (message.wParam != VK_TAB && message.wParam != VK_RETURN) return false;
  // Shift is let through: it reverses Tab and makes no difference to Enter.
  if (IsKeyDown(VK_CONTROL) || IsKeyDown(VK_MENU)) return false;

  if (message.wParam == VK_TAB) {
    // Moves first, then has Windows show the focus rectangles it hides until the keyboard is used
    // for navigation.
    MoveFocus(*window, IsKeyDown(VK_SHIFT));
    ::SendMessageW(window->handle, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    // Deliver adds no event for a key taken here, so the wait would go on without this one.
    Report({EventKind::Other, window->number});
    return true;
  }
  ControlState* focused = ControlOfHandle(::GetFocus());
  if (focused == nullptr) return false;
  switch (focused->kind) {
    case ControlKind::ListView:
      ReportControl(focused->number, ControlEventType::Activated, true);
      return true;
    case ControlKind::Button:
      // Enter presses the focused button, as it does in a dialog box.
      ::SendMessageW(focused->handle, BM_CLICK, 0, 0);
      return true;
    case ControlKind::TextField:
      // Reported instead of the beep a single-line field gives.
      ReportControl(focused->number, ControlEventType::Activated, true);
      return true;
    default:
      // Multi-line fields and code views get the Enter key themselves.
      return false;
  }
}

// Visibility includes the parents', so in a hidden window no control is a tab stop.
bool Win32Toolkit::IsTabStop(const ControlState& control) const {
  if (control.kind == ControlKind::Frame || control.kind == ControlKind::Label) return false;
  return ::IsWindowEnabled(control.handle) && ::IsWindowVisible(control.handle);
}

// Walks the creation order from the focused control, wrapping at the ends, to the next control
// that can take the focus. If none can, the focus stays where it is.
void Win32Toolkit::MoveFocus(WindowState& window, bool backwards) {
  const auto& order = window.tabOrder;
  const int count = static_cast<int>(order.size());
  if (count == 0) return;
  const ControlState* focused = ControlOfHandle(::GetFocus());
  // Without a focused control in this window, the start lies just outside the list: -1 makes the
  // first step forwards land on 0, and count makes the first step backwards land on count - 1.
  int at = -1;
  if (focused != nullptr && focused->window == window.number) {
    at = static_cast<int>(std::find(order.begin(), order.end(), focused->number) - order.begin());
  } else if (backwards) {
    at = count;
  }
  for (int step = 1; step <= count; ++step) {
    // The remainder of a negative number is negative in C++, hence the second round. With 3
    // controls, going backwards from 0: -1 % 3 = -1, plus 3 is 2, and 2 % 3 = 2, the last one.
    const int next = ((backwards ? at - step : at + step) % count + count) % count;
    const ControlState* candidate = ControlNumbered(order[static_cast<std::size_t>(next)]);
    if (candidate == nullptr || !IsTabStop(*candidate)) continue;
    ::SetFocus(candidate->handle);
    // A field entered with Tab has its text selected, ready to be replaced.
    if (candidate->kind == ControlKind::TextField) {
      ::SendMessageW(candidate->handle, EM_SETSEL, 0, -1);
    }
    return;
  }
}

void Win32Toolkit::Report(const Event& event) {
  events_.push_back(event);
}

void Win32Toolkit::ReportControl(int control, ControlEventType type, bool byKeyboard) {
  // Dropped, not postponed: a change the program makes itself leaves no trace in the queue.
  if (quietDepth_ > 0) return;
  const ControlState* state = ControlNumbered(control);
  if (state == nullptr) return;
  Event event{EventKind::Control, state->window, control, type};
  event.byKeyboard = byKeyboard;
  Report(event);
}

// Climbs from a control to its top-level window. GA_ROOT follows parents but not owners, so a
// dialog is found as itself and not as the window that owns it. Gives nullptr for windows that are
// not in the map.
Win32Toolkit::WindowState* Win32Toolkit::WindowOf(HWND handle) {
  if (handle == nullptr) return nullptr;
  HWND root = ::GetAncestor(handle, GA_ROOT);
  for (auto& [number, window] : windows_) {
    if (window->handle == root) return window.get();
  }
  return nullptr;
}

Win32Toolkit::WindowState* Win32Toolkit::WindowNumbered(int window) {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

Win32Toolkit::ControlState* Win32Toolkit::ControlNumbered(int control) {
  const auto found = controls_.find(control);
  return found == controls_.end() ? nullptr : found->second.get();
}

// Searches the controls of all windows, so a caller that cares which window it is has to compare
// the state's window number. A null handle, as when nothing has the focus, gives nullptr.
Win32Toolkit::ControlState* Win32Toolkit::ControlOfHandle(HWND handle) {
  if (handle == nullptr) return nullptr;
  for (auto& [number, control] : controls_) {
    // A list view's header is part of the list view.
    if (control->handle == handle || ::IsChild(control->handle, handle)) return control.get();
  }
  return nullptr;
}

HWND Win32Toolkit::WindowHandle(int window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second->handle;
}

HWND Win32Toolkit::ControlHandle(int control) const {
  const auto found = controls_.find(control);
  return found == controls_.end() ? nullptr : found->second->handle;
}

}  // namespace quill
