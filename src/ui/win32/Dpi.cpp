/*
 * Converts between layout pixels and screen pixels, and sizes windows and the message font for a
 * given DPI. The newer user32 calls go through the table from Functions(), whose pointers are
 * tested before use, with an older call as fallback. The DPI queries step down from the window to
 * the system to the screen's device context and end at kLayoutDpi, so they never return 0.
 * SetClientSize starts from the frame that OuterRectForClient predicts, then corrects it by
 * measuring.
 */
#include "ui/win32/Dpi.h"

namespace quill {
namespace {

// The DPI functions looked up once by name, so that the program still starts
// on a Windows that lacks them.
struct DpiFunctions {
  UINT(WINAPI* getDpiForWindow)(HWND) = nullptr;
  UINT(WINAPI* getDpiForSystem)() = nullptr;
  BOOL(WINAPI* adjustWindowRectExForDpi)(RECT*, DWORD, BOOL, DWORD, UINT) = nullptr;
  BOOL(WINAPI* systemParametersInfoForDpi)(UINT, UINT, void*, UINT, UINT) = nullptr;
};

// A name that the module does not export leaves `function` null, which callers test for.
template <typename Function>
void Look(HMODULE module, const char* name, Function& function) {
  // NOLINTNEXTLINE(bugprone-casting-through-void): the documented way to name a function by string
  function = reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// The lookup runs on the first call only. GetModuleHandleW adds no reference to the module, so
// there is nothing to free.
const DpiFunctions& Functions() {
  static const DpiFunctions functions = [] {
    DpiFunctions found;
    HMODULE user = ::GetModuleHandleW(L"user32.dll");
    if (user == nullptr) return found;
    Look(user, "GetDpiForWindow", found.getDpiForWindow);
    Look(user, "GetDpiForSystem", found.getDpiForSystem);
    Look(user, "AdjustWindowRectExForDpi", found.adjustWindowRectExForDpi);
    Look(user, "SystemParametersInfoForDpi", found.systemParametersInfoForDpi);
    return found;
  }();
  return functions;
}

UINT ScreenDpi() {
  HDC screen = ::GetDC(nullptr);
  if (screen == nullptr) return kLayoutDpi;
  const int dpi = ::GetDeviceCaps(screen, LOGPIXELSY);
  ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kLayoutDpi;
}

}  // namespace

int ScaleToDpi(int value, UINT dpi) {
  // MulDiv rounds to nearest and keeps the sign, as negative font heights need: 13 at 144 DPI
  // gives 19.5, so 20.
  return ::MulDiv(value, static_cast<int>(dpi), static_cast<int>(kLayoutDpi));
}

int ScaleFromDpi(int value, UINT dpi) {
  // MulDiv would return -1 for a zero divisor.
  if (dpi == 0) return value;
  return ::MulDiv(value, static_cast<int>(kLayoutDpi), static_cast<int>(dpi));
}

UINT SystemDpi() {
  if (Functions().getDpiForSystem != nullptr) {
    const UINT dpi = Functions().getDpiForSystem();
    if (dpi != 0) return dpi;
  }
  return ScreenDpi();
}

UINT WindowDpi(HWND window) {
  if (window != nullptr && Functions().getDpiForWindow != nullptr) {
    const UINT dpi = Functions().getDpiForWindow(window);
    if (dpi != 0) return dpi;
  }
  return SystemDpi();
}

RECT OuterRectForClient(int width, int height, DWORD style, UINT dpi) {
  RECT frame{0, 0, width, height};
  if (Functions().adjustWindowRectExForDpi == nullptr ||
      !Functions().adjustWindowRectExForDpi(&frame, style, FALSE, 0, dpi)) {
    // Starts again from the client size, since the failed call may have changed `frame`. The
    // fallback takes no DPI.
    frame = {0, 0, width, height};
    ::AdjustWindowRectEx(&frame, style, FALSE, 0);
  }
  // The frame grows outwards from the client area, so left and top are usually negative: -8 and
  // 408 give a width of 416.
  return {0, 0, frame.right - frame.left, frame.bottom - frame.top};
}

void SetClientSize(HWND window, int left, int top, bool keepPlace, int width, int height,
                   UINT dpi) {
  const DWORD style = static_cast<DWORD>(::GetWindowLongPtrW(window, GWL_STYLE));
  const RECT outer = OuterRectForClient(width, height, style, dpi);
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (keepPlace ? SWP_NOMOVE : 0u);
  ::SetWindowPos(window, nullptr, left, top, outer.right, outer.bottom, flags);
  // The frame Windows actually draws may differ from what it predicted for
  // this DPI (Wine keeps its title bar); the client area is what counts.
  RECT client{};
  if (!::GetClientRect(window, &client)) return;
  // A client rectangle starts at (0, 0), so right and bottom are its size. If 300 was asked for
  // and 290 came out, the second call makes the window 10 taller.
  if (client.right == width && client.bottom == height) return;
  ::SetWindowPos(window, nullptr, left, top, outer.right + width - client.right,
                 outer.bottom + height - client.bottom, flags);
}

LOGFONTW MessageFontAtLayoutDpi() {
  NONCLIENTMETRICSW metrics{};
  // Windows rejects the structure unless its size is set first.
  metrics.cbSize = sizeof metrics;
  if (Functions().systemParametersInfoForDpi != nullptr &&
      Functions().systemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0,
                                             kLayoutDpi)) {
    return metrics.lfMessageFont;
  }
  if (::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
    // Given at the system's DPI.
    metrics.lfMessageFont.lfHeight = ScaleFromDpi(metrics.lfMessageFont.lfHeight, SystemDpi());
    return metrics.lfMessageFont;
  }
  LOGFONTW fallback{};
  ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof fallback, &fallback);
  return fallback;
}

}  // namespace quill
