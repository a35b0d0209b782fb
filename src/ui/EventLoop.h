#pragma once

#include "ui/UiContext.h"

namespace quill {

// Runs the main window's event loop, which serves the search window too:
// before every wait the control states are brought up to date, each control
// event runs its control's handler, Ctrl+F opens the search window, and the
// loop returns on the main window's close request (closing the search window
// first).
void RunEventLoop(UiContext& ui);

// Enables the buttons that the two selections and the merge and import fields
// allow, and puts the three file fields back to the session's values.
void UpdateControlStates(UiContext& ui);

// Runs the handler of the main window's control that sent the event.
void RunControlHandler(UiContext& ui, const Event& event);

}  // namespace quill
