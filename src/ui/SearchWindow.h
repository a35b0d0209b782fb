#pragma once

#include <array>
#include <string_view>

#include "ui/Toolkit.h"
#include "ui/UiContext.h"

namespace quill {

// Where the search window's controls go for a client area of `width` x
// `height`: the search field across the top, the results below it and the
// preview below them sharing the rest (a third and two thirds), a line under
// the preview, the two buttons side by side at the bottom; the result columns fill the list's
// width. Sizes stop at 0 rather than going negative in a very small window.
struct SearchWindowLayout {
  using Box = Rect;
  Box label;
  Box field;
  Box results;
  Box preview;
  Box called;  // the line under the preview
  Box insertButton;
  Box showButton;
  // The widths of the results' columns (name, parameters, where found),
  // sharing the list's width less room for its vertical scroll bar.
  std::array<int, 3> resultColumns{};
  bool operator==(const SearchWindowLayout&) const = default;
};
SearchWindowLayout LayOutSearchWindow(int width, int height);

inline constexpr int kSearchWindowWidth = 640;
inline constexpr int kSearchWindowHeight = 420;

// Ctrl+F and "Suchen…": opens the search window (window 2, not modal) where
// it stood when last closed (kept whole on that screen), or first beside the
// main window where the screen has room, with the search field focused; when it is open already,
// brings it to the front and focuses the field.
void OpenSearchWindow(UiContext& ui);
// The IDE's picker: the search window alone, centred, the field holding
// `word` and its hits shown at once; "In Liste zeigen" stays disabled, as
// there is no list. False when the window cannot open.
bool OpenPickerWindow(UiContext& ui, std::string_view word);
// Remembers where the window stands (for the settings) and closes it;
// nothing when it is not open.
void CloseSearchWindow(UiContext& ui);

// Before every wait: lays the controls out again when the window's size
// changed, searches when the field's text changed, and enables the two
// buttons while a result is selected.
void UpdateSearchWindow(UiContext& ui);

// A control event of the search window: typing searches, selecting a result
// shows its code, the buttons act on the selected result; Enter in the field
// or on a result does what "In Quellcode einfügen" does, Down in the field
// moves to the results, a double-click on a result edits its description.
// (Esc closes the window: the event loop's.)
void HandleSearchWindowEvent(UiContext& ui, const Event& event);

// Searches the library again for the field's text, keeping the selected
// record selected where it is still found: after anything that may have
// changed the library.
void RefreshSearchResults(UiContext& ui);

}  // namespace quill
