#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/TextLimits.h"

namespace quill {

// What a widget is given of a text at most, in bytes: a list cell lays out a
// few thousand characters quickly, a field the 64,000 bytes of the longest
// text the program builds (a long import list). A procedure list may hold
// texts of hundreds of megabytes, which would freeze or crash a toolkit's
// text layout.
inline constexpr std::size_t kCellTextLimit = 4000;
inline constexpr std::size_t kFieldTextLimit = 64000;
// A multi-line field shows what reading it gives back.
inline constexpr std::size_t kMultiLineTextLimit = kTextReadLimit;

// Follows a text that was cut for a widget, so that the cut is seen.
inline constexpr std::string_view kCutMark = "\xE2\x80\xA6 [gek\xC3\xBCrzt]";

// The text a widget of that limit shows: the text itself when it fits, else
// its start (cut before a UTF-8 sequence or a CR LF, never inside one) and the
// mark, at most `limit` bytes in all. Showing a text never changes it: the
// backends keep the whole text for reading back.
std::string TextForWidget(std::string_view text, std::size_t limit);

}  // namespace quill
