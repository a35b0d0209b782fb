#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// A cursor position as the PureBasic IDE hands it to a tool (%CURSOR:
// LINE or LINExCOLUMN, both counted from 1; the column in characters, a tab
// one character, AddTools.pb: Str(CurrentLine)+"x"+Str(CurrentColumnChars)).
struct CursorPlace {
  std::size_t line = 0;
  std::size_t column = 0;  // 0 when the position gave none
};

// The position; line 0 when the text is no such position.
CursorPlace ParseCursorPlace(std::string_view text);

// The line of a cursor position; 0 when the text is no such position.
std::size_t ParseCursorLine(std::string_view text);

// The name the IDE's cursor stands on or right after in `line`, with the
// "M::" of a module procedure before it: the identifier that holds the
// character at `column` (counted from 1), or else the one that ends just
// before it, as the cursor stands right after a name typed at a line's end,
// where the IDE hands an empty %WORD. `utf8` counts a UTF-8 sequence as one
// character, as the IDE does in a source it keeps as UTF-8; otherwise a byte
// is one. "" when the cursor touches no identifier.
std::string WordAtColumn(std::string_view line, std::size_t column, bool utf8);

}  // namespace quill
