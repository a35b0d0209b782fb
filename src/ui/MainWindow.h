#pragma once

#include "ui/UiContext.h"

namespace quill {

// Opens window 0 with every control of the main window, all enabled; the list
// views get their columns but no rows, and LibraryFileField shows
// session.ProcedureFile. False, with no control created, when the window
// cannot be opened.
bool OpenMainWindow(UiContext& ui);

// The same window and controls, unshown: start-up builds them while the files
// load and shows the window (Toolkit::ShowWindow) once its lists are filled.
bool PrepareMainWindow(UiContext& ui);

}  // namespace quill
