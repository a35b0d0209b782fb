#pragma once

// Small text helpers that every layer shares, each written once.

#include <string_view>

namespace quill {

// Letters compared regardless of the case of A to Z; every other byte only
// as itself, whatever the locale.
bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b);

// The text without the spaces (byte 32 only, never a tab) at its ends.
std::string_view TrimSpaces(std::string_view text);

}  // namespace quill
