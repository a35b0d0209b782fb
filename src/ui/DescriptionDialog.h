#pragma once

#include <string>
#include <string_view>

#include "ui/UiContext.h"

namespace quill {

// Where the dialog's three controls go for a client area of `width` x `height`.
struct DescriptionLayout {
  using Box = Rect;
  Box field;
  Box okButton;
  Box cancelButton;
  bool operator==(const DescriptionLayout&) const = default;
};

// The field fills the client area but for a 5-pixel margin and the button row;
// the two buttons share the row below it. Below 15 x 35 pixels sizes and
// positions stop at 0 rather than going negative.
DescriptionLayout LayOutDescriptionDialog(int width, int height);

// Shows the modal description dialog (window 1) for the procedure `name` with
// the main window disabled, and returns the description to keep: the field's
// text (at most 31,999 characters) after "OK", `description` unchanged after
// "Abbrechen", a close request, or when the dialog cannot be opened. CR LF
// line breaks pass through both ways. The main window is enabled, current and
// active again afterwards.
std::string EditDescription(UiContext& ui, std::string_view description, std::string_view name);

}  // namespace quill
