#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace quill {

// What a highlighted stretch of PureBasic text is. Names, operators and
// white space are not tokens: they keep the view's plain colour.
enum class TokenKind {
  Keyword,     // a word of the language's keyword list, whole, in any case
  Comment,     // from ";" outside a string to the end of the line
  String,      // "...", ~"..." with backslash escapes, and 'c' character values
  Number,      // 12, 1.5, 2e10, $FF, %1010
  Constant,    // #Name, #Name$
  Pointer,     // *Name where a value begins (not the "*" of a product)
  TypeSuffix,  // .i, .s, .Article after a name: the declared type
};

// One token: `length` bytes from `offset` of the text given to TokenizePureBasic.
struct Token {
  std::size_t offset = 0;
  std::size_t length = 0;
  TokenKind kind = TokenKind::Keyword;

  bool operator==(const Token&) const = default;
};

// The tokens of PureBasic text, in order, never overlapping. Lines may end
// in CR, LF or CR LF (a procedure's code joins its lines with CR); no token
// runs past the end of its line, so an unclosed string ends there.
std::vector<Token> TokenizePureBasic(std::string_view text);

// True when `word` (a whole name) is one of the language's keywords, compared
// without regard to the case of A to Z.
bool IsPureBasicKeyword(std::string_view word);

// The keywords IsPureBasicKeyword knows, each once.
std::span<const std::string_view> PureBasicKeywords();

}  // namespace quill
