#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

// How PureBasic reads the words of a line, as the IDE's parser does
// (PureBasicIDE/SourceParser.pb, ScanBuffer and its helpers): spaces and tabs
// separate, ":" (not "::") separates statements, and strings, character
// constants and the ";" comment hide what they hold.

// A byte of a name (ValidCharacters in the IDE's parser): ASCII letters,
// digits, "_", and every byte above 127.
inline bool IsWordByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

inline std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

// Where the string, escaped string or character constant that begins at `at`
// ends (one past its closing quote, or the line's end when it has none):
// Parser_SkipString, Parser_SkipEscapeString, Parser_SkipCharConst.
std::size_t SkipLiteral(std::string_view line, std::size_t at);

// True when a literal begins at `at`.
inline bool IsLiteralStart(std::string_view line, std::size_t at) {
  const char c = line[at];
  return c == '"' || c == '\'' || (c == '~' && at + 1 < line.size() && line[at + 1] == '"');
}

// The next statement of the line from `at`: its first and one-past-last byte,
// leading blanks skipped. `next` is where the statement after it begins, or
// npos when the line (or its code, before a comment) ends with it.
struct Statement {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t next = std::string_view::npos;

  bool IsEmpty() const { return begin == end; }
};
Statement NextStatement(std::string_view line, std::size_t at);

// True when the code of the line, before a comment, ends in a token after
// which PureBasic continues the line on the next one: ",", "|", "+", And, Or,
// Xor (IsLineContinuation). `code` is the line without its comment.
bool EndsInContinuation(std::string_view code);

// The keywords the PureBasic reading looks for at a statement's start, in any
// letter case.
enum class BlockKeyword {
  None,
  Procedure,  // Procedure, ProcedureC, ProcedureDLL, ProcedureCDLL, each also with "$"
  EndProcedure,
  Macro,
  EndMacro,
  Module,
  EndModule,
  DeclareModule,
  EndDeclareModule,
};

// The keyword a statement's text begins with, and its length in `length`.
BlockKeyword KeywordAt(std::string_view statement, std::size_t& length);

// What an opening statement says after its keyword ("Procedure" and so on):
// Parser_SkipType, then the name (Parser_GetWord), then the parameters up to
// the matching ")".
struct ProcedureHeader {
  std::string_view name;
  // Where the parameter list's "(" stands in the statement; npos without one.
  std::size_t open = std::string_view::npos;
};
ProcedureHeader ReadHeader(std::string_view statement, std::size_t afterKeyword);

// Follows a parameter list through one line from `at` (just after "(" or at
// the start of a continued line), with `nesting` open parentheses. Returns
// where the list's ")" was found (npos when the line ended first) and sets
// `codeEnd` to where the line's code ends (before a comment).
std::size_t FindParametersEnd(std::string_view line, std::size_t at, int& nesting,
                              std::size_t& codeEnd);

}  // namespace quill
