#include "source/Syntax.h"

#include <cstddef>

namespace quill {
namespace {

bool EqualsInAnyCase(std::string_view text, std::string_view lower) {
  if (text.size() != lower.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c =
        text[i] >= 'A' && text[i] <= 'Z' ? static_cast<char>(text[i] - 'A' + 'a') : text[i];
    if (c != lower[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Syntax> ParseSyntax(std::string_view word) {
  if (EqualsInAnyCase(word, "strict")) return Syntax::Strict;
  if (EqualsInAnyCase(word, "purebasic")) return Syntax::PureBasic;
  return std::nullopt;
}

std::string_view SyntaxName(Syntax syntax) {
  return syntax == Syntax::PureBasic ? "PureBasic" : "Strict";
}

}  // namespace quill
