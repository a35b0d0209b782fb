#pragma once

#include <string_view>
#include <vector>

namespace quill {

// Every text of the program's windows that never changes, with the room its
// control gives it: what a backend measures to choose its interface font.
struct FixedCaption {
  enum class Kind { Frame, Label, BorderedLabel, Button, ColumnTitle };
  Kind kind;
  std::string_view text;
  int width;   // of the control, or of the column for a column title
  int height;  // of the control; 0 for a column title, whose row the list sizes
};

// The main window's captions and column titles and the description dialog's
// buttons at the dialog's starting size.
std::vector<FixedCaption> FixedCaptions();

}  // namespace quill
