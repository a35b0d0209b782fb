#pragma once

#include "ui/Toolkit.h"
#include "ui/UiContext.h"

namespace quill {

// What the two list views of the main window do beyond their buttons:
// activation edits the selected record's description; the context menu
// offers the list's actions (">>" or "<<", "Entfernen", "Beschreibung…",
// "Suchen…"), each enabled as its button would be; Delete removes the
// selected record as "Entfernen" does, with the same questions.
void RunListViewEvent(UiContext& ui, int listView, ControlEventType type);

}  // namespace quill
