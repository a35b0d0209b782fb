#pragma once

#include "ui/UiContext.h"

namespace quill {

// Runs the main window's event loop: before every wait the control states are
// brought up to date, each control event runs its control's handler, and the
// loop returns on the first close request.
void RunEventLoop(UiContext& ui);

// Enables the buttons that the two selections and the merge and import fields
// allow, and puts the three file fields back to their shell values.
void UpdateControlStates(UiContext& ui);

// Runs the handler of the event's control; list views act on activation only.
void RunControlHandler(UiContext& ui, const Event& event);

}  // namespace quill
