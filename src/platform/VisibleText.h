#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// The text as it is shown to a person who must judge it: each bidirectional
// control (U+202A to U+202E, U+2066 to U+2069) and every other invisible
// format character (zero-width spaces and joiners, the byte order mark, the
// soft hyphen, tag characters, ...) written in UTF-8 is replaced by a visible
// mark naming it, "[U+202E]", so that "\u202Eevil" cannot pass for "live" and
// two names that look alike show how they differ. Everything else stays as it
// is. For display only: the text itself is never changed.
std::string MarkInvisibleCharacters(std::string_view text);

// A name inside a message or a window title: marked as above, and cut, with
// "…", after `maxCharacters` characters, so that a name of 32,767 bytes
// leaves the box a width that fits the screen.
inline constexpr std::size_t kShownNameCharacters = 80;
std::string ShownName(std::string_view name, std::size_t maxCharacters = kShownNameCharacters);

}  // namespace quill
