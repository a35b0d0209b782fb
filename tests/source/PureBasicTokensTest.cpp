/*
 * Checks how TokenizePureBasic splits source text into coloured kinds of tokens, first on short
 * lines chosen for their ambiguity and then on a whole example file. Pieces turns the offsets and
 * lengths of the tokens into text, so expectations can be written as they appear in the source.
 * Text that belongs to no kind, such as plain names, operators and blanks, yields no token, and a
 * missing piece is therefore part of the expected result.
 */
#include "source/PureBasicTokens.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/TestSupport.h"

namespace quill {
namespace {

using Piece = std::pair<std::string, TokenKind>;

// Copies each piece into a string of its own, so the result does not depend on how long the viewed
// text lives.
std::vector<Piece> Pieces(std::string_view text) {
  std::vector<Piece> pieces;
  for (const Token& token : TokenizePureBasic(text)) {
    pieces.emplace_back(std::string(text.substr(token.offset, token.length)), token.kind);
  }
  return pieces;
}

// Short names for the kinds keep each expected list on one line beside its source.
constexpr TokenKind K = TokenKind::Keyword;
constexpr TokenKind C = TokenKind::Comment;
constexpr TokenKind S = TokenKind::String;
constexpr TokenKind N = TokenKind::Number;
constexpr TokenKind Hash = TokenKind::Constant;
constexpr TokenKind P = TokenKind::Pointer;
constexpr TokenKind T = TokenKind::TypeSuffix;

struct TrickyLine {
  const char* name;
  std::string line;
  std::vector<Piece> expected;
};

TEST(PureBasicTokensTest, TrickyLines) {
  // The same character changes meaning with its surroundings. A backslash protects a quote just in
  // a string that starts with a tilde; in a plain one, the next quote ends it. The star marks a
  // pointer behind an opening parenthesis but is a product in "c *d", and "%" with a space behind
  // it is no number prefix. An empty list means that the line must give no token.
  const std::vector<TrickyLine> cases = {
      {"semicolon inside a string is no comment",
       "a$ = \"x;y\" ; real",
       {{"\"x;y\"", S}, {"; real", C}}},
      {"escaped string keeps an escaped quote",
       "Debug ~\"say \\\"hi\\\"\\n\" ; c",
       {{"Debug", K}, {"~\"say \\\"hi\\\"\\n\"", S}, {"; c", C}}},
      {"plain string ends at the first quote", "s = \"a\\\" ; b", {{"\"a\\\"", S}, {"; b", C}}},
      {"keyword inside a longer name is a name",
       "EndIfCount = IfX + MyWhile : EndIf",
       {{"EndIf", K}}},
      {"keywords in any case", "if x : ENDIF", {{"if", K}, {"ENDIF", K}}},
      {"typed procedure and parameters",
       "Procedure.i Find(*Item.Article, n.l = 10)",
       {{"Procedure", K}, {".i", T}, {"*Item", P}, {".Article", T}, {".l", T}, {"10", N}}},
      {"product is no pointer", "x = (a)*b + c *d", {}},
      {"numbers of every base",
       "v = $FF + %101 + 1.5e3 + .25 + 7",
       {{"$FF", N}, {"%101", N}, {"1.5e3", N}, {".25", N}, {"7", N}}},
      {"modulo is no binary number", "r = a % 10", {{"10", N}}},
      {"constants with string suffix",
       "#Name$ = \"n\" : If #PB_Any",
       {{"#Name$", Hash}, {"\"n\"", S}, {"If", K}, {"#PB_Any", Hash}}},
      {"string variable is no hex number", "Case $1F : a$=b$", {{"Case", K}, {"$1F", N}}},
      {"character value", "c = 'A'", {{"'A'", S}}},
      {"unclosed string ends at the line end", "s = \"open\rNext", {{"\"open", S}, {"Next", K}}},
      {"comment ends at CR", "; one\rEndProcedure", {{"; one", C}, {"EndProcedure", K}}},
  };
  for (const TrickyLine& tricky : cases) {
    EXPECT_EQ(Pieces(tricky.line), tricky.expected) << tricky.name;
  }
}

TEST(PureBasicTokensTest, ExampleSourceIsCoveredInOrder) {
  const std::string text = test::ReadFileBytes(QUILLSTASH_EXAMPLES_DIR "/Inventory.pb");
  ASSERT_FALSE(text.empty());
  const std::vector<Token> tokens = TokenizePureBasic(text);
  // Holds the end of the previous token. Requiring each offset to be at or past it proves both the
  // order and the absence of overlap.
  std::size_t end = 0;
  int procedures = 0;
  int closings = 0;
  for (const Token& token : tokens) {
    ASSERT_GE(token.offset, end) << "tokens overlap";
    ASSERT_GT(token.length, 0u);
    end = token.offset + token.length;
    ASSERT_LE(end, text.size());
    const std::string_view piece = std::string_view(text).substr(token.offset, token.length);
    EXPECT_EQ(piece.find_first_of("\r\n"), std::string_view::npos) << piece;
    if (token.kind == TokenKind::Comment) {
      EXPECT_EQ(piece.front(), ';');
    }
    if (token.kind == TokenKind::Constant) {
      EXPECT_EQ(piece.front(), '#');
    }
    // The prefix also takes in the C and DLL forms, while ProcedureReturn has to be left out
    // because it has no matching end.
    if (token.kind == TokenKind::Keyword && piece.starts_with("Procedure") &&
        piece != "ProcedureReturn") {
      ++procedures;
    }
    if (piece == "EndProcedure") ++closings;
  }
  // Without this check, a tokenizer that found no keyword would pass the next one with zero on
  // both sides.
  EXPECT_GT(procedures, 0);
  EXPECT_EQ(procedures, closings);

  const std::string line = "Procedure.s FormatArticle(*Item.Article)";
  const auto at = text.find(line);
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(Pieces(line),
            (std::vector<Piece>{{"Procedure", K}, {".s", T}, {"*Item", P}, {".Article", T}}));
}

}  // namespace
}  // namespace quill
