#pragma once

// Small text helpers that every layer shares, each written once.

#include <algorithm>
#include <string_view>

namespace quill {

// The UTF-8 byte order mark, which the PureBasic IDE puts at the front of the
// sources and preference files it writes as UTF-8.
inline constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// A to Z as a to z; every other byte, also those above 127, as itself,
// whatever the locale, as PureBasic and the IDE compare names and keys.
constexpr char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters compared regardless of the case of A to Z; every other byte only
// as itself.
inline bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return LowerAscii(x) == LowerAscii(y); });
}

// The text without the spaces (byte 32 only, never a tab) at its ends, as
// PureBasic's Trim() takes them off.
std::string_view TrimSpaces(std::string_view text);

// The text without the blanks (spaces and tabs) at its ends.
std::string_view TrimBlanks(std::string_view text);

// One end only: the text without its indentation (spaces and tabs), and
// without the spaces (byte 32 only) after its last other byte.
// Inline: the scanner asks it of every line.
inline std::string_view TrimLeadingBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : text.substr(first);
}
inline std::string_view TrimTrailingSpaces(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

}  // namespace quill
