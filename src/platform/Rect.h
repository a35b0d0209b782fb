#pragma once

namespace quill {

// A rectangle in pixels: its top-left corner and its size. The one such type
// of the program: a window's place, a control's box, a layout's parts.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  bool operator==(const Rect&) const = default;
};

}  // namespace quill
