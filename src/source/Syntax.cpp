#include "source/Syntax.h"

#include "platform/PlainText.h"

namespace quill {

std::optional<Syntax> ParseSyntax(std::string_view word) {
  if (EqualsIgnoringAsciiCase(word, "strict")) return Syntax::Strict;
  if (EqualsIgnoringAsciiCase(word, "purebasic")) return Syntax::PureBasic;
  return std::nullopt;
}

std::string_view SyntaxName(Syntax syntax) {
  return syntax == Syntax::PureBasic ? "PureBasic" : "Strict";
}

}  // namespace quill
