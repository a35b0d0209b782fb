#pragma once

#include <optional>
#include <string_view>

namespace quill {

// The two readings of a source: the strict one, line by line as the program
// always read it (the default everywhere), and the PureBasic one, which reads
// as the compiler and the IDE do.
enum class Syntax { Strict, PureBasic };

// "strict" or "purebasic" in any letter case; nothing for other words.
std::optional<Syntax> ParseSyntax(std::string_view word);

// "Strict" or "PureBasic", as the settings file spells it.
std::string_view SyntaxName(Syntax syntax);

}  // namespace quill
