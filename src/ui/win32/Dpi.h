#pragma once

#include "ui/win32/WindowsApi.h"

namespace quill {

// The layout's pixels are 96-DPI pixels; a window on a screen of another DPI
// shows them scaled. The calls behind these came with Windows 10; on an older
// system, or where they fail, everything is at the system's DPI.
inline constexpr UINT kLayoutDpi = 96;

// From layout pixels to the pixels of a screen of `dpi`, rounded to nearest.
int ScaleToDpi(int value, UINT dpi);
// Back from the screen's pixels to layout pixels.
int ScaleFromDpi(int value, UINT dpi);

// The DPI of the primary monitor, where a window opens first.
UINT SystemDpi();
// The DPI that `window` is shown at now.
UINT WindowDpi(HWND window);

// The outer rectangle, from (0, 0), of a window of `style` whose client area
// is `width` x `height` screen pixels at `dpi`.
RECT OuterRectForClient(int width, int height, DWORD style, UINT dpi);

// Gives `window` a client area of `width` x `height` screen pixels at `dpi`,
// its top-left corner at (`left`, `top`) or where it is when `keepPlace`.
void SetClientSize(HWND window, int left, int top, bool keepPlace, int width, int height, UINT dpi);

// The system's message font, its height in layout pixels.
LOGFONTW MessageFontAtLayoutDpi();

}  // namespace quill
