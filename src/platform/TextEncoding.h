#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// Texts are bytes of no declared character set: sources and lists written on
// Windows hold Windows-1252, those written on Linux UTF-8. Wherever a text has
// to become characters (a window, a JSON document), the same rule decides: a
// valid UTF-8 sequence stands for its character, and every other byte for its
// Windows-1252 character, so both kinds of file show their umlauts.

// The length of the well-formed UTF-8 sequence at `at` (1 for an ASCII byte)
// and its character; 0 when none starts there.
std::size_t Utf8SequenceAt(std::string_view bytes, std::size_t at, char32_t& character);

// The character a byte stands for in Windows-1252.
char32_t Windows1252Character(unsigned char byte);
// The Windows-1252 byte of a character; -1 when the code page lacks it.
int Windows1252Byte(char32_t character);

// True when the whole text is well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The characters of the text by the rule above. Windows-1252 leaves five bytes
// (81, 8D, 8F, 90, 9D) undefined; they stand for the control characters of the
// same number, as Windows itself maps them.
std::u32string DecodeForDisplay(std::string_view bytes);

// The same characters as UTF-8; a text that is valid UTF-8 comes back
// unchanged.
std::string ToDisplayUtf8(std::string_view bytes);

// Appends the UTF-8 form of one character (a surrogate or a value beyond
// U+10FFFF becomes U+FFFD).
void AppendUtf8(std::string& out, char32_t character);

}  // namespace quill
