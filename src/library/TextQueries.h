#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// 1-based position of the last occurrence of `search` in `text`; 0 when none.
std::size_t FindLastOccurrence(std::string_view text, std::string_view search);
// 1 when every character is a decimal digit (the empty text too), else 0.
int IsAllDigits(std::string_view text);
// The text from the 1-based position to its end; "" past the end.
std::string TextFrom(std::string_view text, std::size_t position);
// How often the one-character `character` occurs; 0 for a longer or empty one.
std::size_t CountOccurrences(std::string_view text, std::string_view character);

}  // namespace quill
