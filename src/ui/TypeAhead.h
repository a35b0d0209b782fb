#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quill {

// Type-ahead in a list view: the row that typing `typed` (the letters typed in
// quick succession) selects, looking at column 0 through `nameOf` and
// comparing as the search does (letters and umlauts without regard to case).
// A single letter, or the same letter again and again, moves on to the next
// row that starts with it, so repeating a letter walks through its rows;
// longer text keeps the current row while it still fits. The walk starts
// below `current` (-1: from the top) and wraps around; -1 when no row fits.
int TypeAheadRow(int rowCount, const std::function<std::string(int)>& nameOf, int current,
                 std::string_view typed);

}  // namespace quill
