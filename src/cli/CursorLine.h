#pragma once

#include <cstddef>
#include <string_view>

namespace quill::cli {

// The line of a cursor position as the PureBasic IDE hands it to a tool
// (%CURSOR: LINE or LINExCOLUMN, both counted from 1); 0 when the text is no
// such position.
std::size_t ParseCursorLine(std::string_view text);

}  // namespace quill::cli
