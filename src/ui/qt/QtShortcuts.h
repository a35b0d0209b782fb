#pragma once

#include "ui/qt/EventQueue.h"
#include "ui/qt/ToolkitWindow.h"

namespace quill {

// Gives the window the key combinations of Shortcut: each, pressed anywhere in
// the window while it is enabled, posts a Shortcut event.
void AddShortcuts(ToolkitWindow& window, EventQueue& events);

}  // namespace quill
