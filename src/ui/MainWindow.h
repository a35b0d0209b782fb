#pragma once

#include "ui/UiContext.h"

namespace quill {

// Opens window 0 with every control of the main window, all enabled; the list
// views get their columns but no rows, and LibraryFileField shows
// session.ProcedureFile. False, with no control created, when the window
// cannot be opened.
bool OpenMainWindow(UiContext& ui);

}  // namespace quill
