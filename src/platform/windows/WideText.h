#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace quill {

// The one conversion between our byte texts and the wide characters of the
// Windows API, used for display and for file names alike.
//
// Bytes to wide: a valid UTF-8 sequence is its character (our own texts are
// UTF-8 literals), every other byte its Windows-1252 character (sources, lists
// and paths of a German Windows system).
std::wstring WideFromText(std::string_view text);

// Wide to bytes: every character that Windows-1252 has becomes that one byte,
// as the program's files on Windows are Windows-1252; any other character
// becomes its UTF-8 sequence, which WideFromText reads back as the same
// character. At most `maxBytes` bytes, cut at a character boundary.
std::string TextFromWide(std::wstring_view wide,
                         std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

}  // namespace quill
