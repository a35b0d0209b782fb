#pragma once

#include "ui/UiContext.h"

namespace quill {

// Makes the names unique in the lists that `listMask` selects (bit 1 the
// library, bit 2 the source) and rebuilds their list views, the library's
// first. The source view ends with one empty row, its end row. No row is
// selected afterwards, and each rebuilt list has its last record current.
void RefreshListViews(UiContext& ui, int listMask);

// The index of the first selected row of the list view; -1 when none is.
int GetSelectedItem(UiContext& ui, int listView);

// Makes `row` the only selected row, with the focus mark, and scrolls it into
// view; for an index that is no row, clears every row and scrolls nothing.
// The keyboard focus does not move.
void SelectListItem(UiContext& ui, int listView, int row);

}  // namespace quill
