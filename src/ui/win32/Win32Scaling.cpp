#include <algorithm>

#include "ui/win32/Dpi.h"
#include "ui/win32/Win32Toolkit.h"

namespace quill {
namespace {

// What each kind of control keeps of its width and height for its edges and
// margins, in layout pixels.
constexpr int kLabelBorder = 2;    // a sunken border, one pixel each side
constexpr int kButtonEdges = 4;    // the raised edge, two pixels each side
constexpr int kFrameMargin = 16;   // the caption starts after the corner, with a gap each side
constexpr int kHeaderMargin = 12;  // a column title's padding, six pixels each side

}  // namespace

std::vector<CaptionRoom> Win32Toolkit::CaptionRooms(const ControlState& control) const {
  std::vector<CaptionRoom> rooms;
  const Box& box = control.box;
  switch (control.kind) {
    case ControlKind::Label: {
      const int border = control.bordered ? kLabelBorder : 0;
      rooms.push_back({control.caption, box.width - border, box.height - border});
      break;
    }
    case ControlKind::Button:
      rooms.push_back({control.caption, box.width - kButtonEdges, box.height - kButtonEdges});
      break;
    case ControlKind::Frame:
      rooms.push_back({control.caption, box.width - kFrameMargin, box.height});
      break;
    case ControlKind::ListView:
      for (const ColumnTitle& column : control.columns) {
        // The header is as high as its font wants; only the width is fixed.
        rooms.push_back({column.title, column.width - kHeaderMargin, box.height});
      }
      break;
    case ControlKind::TextField:
    case ControlKind::MultiLineField:
    case ControlKind::CodeView:
      break;  // their texts are the user's or the code's, and scroll
  }
  std::erase_if(rooms, [](const CaptionRoom& room) { return room.text.empty(); });
  return rooms;
}

void Win32Toolkit::FitFontTo(const ControlState& control) {
  const WindowState* window = WindowNumbered(control.window);
  if (window == nullptr) return;
  const std::vector<CaptionRoom> rooms = CaptionRooms(control);
  if (rooms.empty() || CaptionsFit(font_, rooms, window->dpi)) return;

  // Smaller for every fixed caption of every window, so that the windows
  // share one font; the font only ever shrinks, so captions that fitted
  // before still fit.
  std::vector<CaptionRoom> all;
  for (const auto& [number, other] : controls_) {
    const std::vector<CaptionRoom> more = CaptionRooms(*other);
    all.insert(all.end(), more.begin(), more.end());
  }
  font_ = FitFontToCaptions(font_, all, window->dpi);
  for (auto& [number, each] : windows_) ApplyFont(*each);
}

void Win32Toolkit::ApplyFont(WindowState& window) {
  HFONT font = CreateFontForDpi(font_, window.dpi);
  if (font == nullptr) return;
  for (int number : window.tabOrder) {
    const ControlState* control = ControlNumbered(number);
    // Code keeps its fixed-pitch font.
    if (control != nullptr && control->kind != ControlKind::CodeView) {
      ::SendMessageW(control->handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
  }
  if (window.font != nullptr) ::DeleteObject(window.font);
  window.font = font;
}

void Win32Toolkit::PlaceControl(ControlState& control, UINT dpi) {
  const Box& box = control.box;
  // Edges scaled rather than sizes, so that controls that touch in the layout
  // still touch.
  const int left = ScaleToDpi(box.x, dpi);
  const int top = ScaleToDpi(box.y, dpi);
  const int width = std::max(ScaleToDpi(box.x + std::max(box.width, 0), dpi) - left, 0);
  const int height = std::max(ScaleToDpi(box.y + std::max(box.height, 0), dpi) - top, 0);
  ::MoveWindow(control.handle, left, top, width, height, TRUE);
}

// The class's icons are the system DPI's, scaled up blurred on a screen of
// more; each window takes the icon file's pictures of the sizes its own DPI
// asks for (16 and 32 layout pixels: 24 and 48 at 144 DPI, 32 and 64 at 2x).
void Win32Toolkit::ApplyIcons(WindowState& window) {
  const auto load = [this](int size) {
    return static_cast<HICON>(
        ::LoadImageW(instance_, MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
  };
  HICON small = load(ScaleToDpi(16, window.dpi));
  HICON big = load(ScaleToDpi(32, window.dpi));
  if (small == nullptr || big == nullptr) {
    if (small != nullptr) ::DestroyIcon(small);
    if (big != nullptr) ::DestroyIcon(big);
    return;
  }
  ::SendMessageW(window.handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  ::SendMessageW(window.handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
  if (window.smallIcon != nullptr) ::DestroyIcon(window.smallIcon);
  if (window.bigIcon != nullptr) ::DestroyIcon(window.bigIcon);
  window.smallIcon = small;
  window.bigIcon = big;
}

void Win32Toolkit::HandleDpiChange(WindowState& window, UINT dpi, const RECT& suggested) {
  if (dpi == 0 || dpi == window.dpi) return;
  const UINT old = window.dpi;
  RECT client{};
  ::GetClientRect(window.handle, &client);
  const int width = ScaleFromDpi(client.right, old);
  const int height = ScaleFromDpi(client.bottom, old);
  window.dpi = dpi;

  // The same client area in layout pixels, where Windows proposes to put it.
  SetClientSize(window.handle, suggested.left, suggested.top, false, ScaleToDpi(width, dpi),
                ScaleToDpi(height, dpi), dpi);

  ApplyFont(window);
  ApplyIcons(window);
  for (int number : window.tabOrder) {
    ControlState* control = ControlNumbered(number);
    if (control == nullptr) continue;
    PlaceControl(*control, dpi);
    if (control->kind != ControlKind::ListView) continue;
    // Columns keep the width the user gave them, in layout pixels.
    for (int column = 0; column < static_cast<int>(control->columns.size()); ++column) {
      const auto current = static_cast<int>(
          ::SendMessageW(control->handle, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column), 0));
      ::SendMessageW(
          control->handle, LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
          MAKELPARAM(::MulDiv(current, static_cast<int>(dpi), static_cast<int>(old)), 0));
    }
  }
  // A caption that fitted at the old DPI may not at the new one.
  for (int number : window.tabOrder) {
    if (const ControlState* control = ControlNumbered(number)) FitFontTo(*control);
  }
}

}  // namespace quill
