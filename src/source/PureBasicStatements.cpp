/*
 * Cuts source lines into statements and reads keywords, procedure headers and parameter lists from
 * them. NextStatement delivers a statement, KeywordAt tells what it begins with, ReadHeader
 * continues behind that keyword, and FindParametersEnd continues behind the header's "(". The
 * walks over a line share their rules: literals are stepped over whole, "::" separates nothing,
 * and ";" ends the code. Nothing is stored here; the nesting that must last over several lines
 * belongs to the caller.
 */
#include "source/PureBasicStatements.h"

#include <array>

#include "platform/PlainText.h"

namespace quill {
namespace {

// True when `text` begins with the lower-case `word` in any letter case.
bool BeginsWithInAnyCase(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (LowerAscii(text[i]) != word[i]) return false;
  }
  return true;
}

bool IsWordInAnyCase(std::string_view text, std::string_view word) {
  return text.size() == word.size() && BeginsWithInAnyCase(text, word);
}

std::size_t SkipWord(std::string_view text, std::size_t at) {
  while (at < text.size() && IsWordByte(text[at])) ++at;
  return at;
}

bool IsModuleOperator(std::string_view text, std::size_t at) {
  return at + 1 < text.size() && text[at] == ':' && text[at + 1] == ':';
}

// Skips "{...}" on the line, as the fixed-string length of a type.
std::size_t SkipBraces(std::string_view text, std::size_t at) {
  // Expects `at` on the "{". Literals are skipped so that a brace in quotes does not count, and
  // without a matching "}" the end of the text is returned.
  int depth = 0;
  while (at < text.size()) {
    if (IsLiteralStart(text, at)) {
      at = SkipLiteral(text, at);
      continue;
    }
    if (text[at] == '{') ++depth;
    if (text[at] == '}' && --depth == 0) return at + 1;
    ++at;
  }
  return at;
}

struct KeywordEntry {
  std::string_view word;
  BlockKeyword keyword;
};

// Longer words first where one begins another.
constexpr std::array kKeywords{
    KeywordEntry{"procedurecdll", BlockKeyword::Procedure},
    KeywordEntry{"proceduredll", BlockKeyword::Procedure},
    KeywordEntry{"procedurec", BlockKeyword::Procedure},
    KeywordEntry{"procedure", BlockKeyword::Procedure},
    KeywordEntry{"endprocedure", BlockKeyword::EndProcedure},
    KeywordEntry{"macro", BlockKeyword::Macro},
    KeywordEntry{"endmacro", BlockKeyword::EndMacro},
    KeywordEntry{"module", BlockKeyword::Module},
    KeywordEntry{"endmodule", BlockKeyword::EndModule},
    KeywordEntry{"declaremodule", BlockKeyword::DeclareModule},
    KeywordEntry{"enddeclaremodule", BlockKeyword::EndDeclareModule},
};

}  // namespace

// Expects `at` on the quote or on the "~" before it, and returns the position behind the closing
// quote, or the line's end when there is none. In ~"a\"b" the escaped quote is passed over and the
// result is 7; without the "~" a backslash is an ordinary character.
std::size_t SkipLiteral(std::string_view line, std::size_t at) {
  const bool escaped = line[at] == '~';
  if (escaped) ++at;
  const char quote = line[at];
  for (++at; at < line.size(); ++at) {
    if (escaped && line[at] == '\\') {
      ++at;
      continue;
    }
    if (line[at] == quote) return at + 1;
  }
  return line.size();
}

// For "a = 1 : b = 2" read from 0, begin is 0, end is 5 once the blank is trimmed, and next is 7.
Statement NextStatement(std::string_view line, std::size_t at) {
  Statement statement;
  at = SkipBlanks(line, at);
  statement.begin = at;
  statement.end = line.size();
  // A line of inline assembly ("!") is the assembler's, colons and all.
  if (at < line.size() && line[at] == '!') {
    statement.end = line.size();
  } else {
    while (at < line.size()) {
      const char c = line[at];
      if (IsLiteralStart(line, at)) {
        at = SkipLiteral(line, at);
        continue;
      }
      if (c == ';') {
        // next is left unset here, because nothing behind a comment is code.
        statement.end = at;
        break;
      }
      if (IsModuleOperator(line, at)) {
        at += 2;
        continue;
      }
      if (c == ':') {
        statement.end = at;
        statement.next = at + 1;
        break;
      }
      ++at;
    }
  }
  while (statement.end > statement.begin && IsBlank(line[statement.end - 1])) --statement.end;
  return statement;
}

// Expects the code without its comment. Trailing blanks do not matter, and empty code does not
// continue.
bool EndsInContinuation(std::string_view code) {
  std::size_t end = code.size();
  while (end > 0 && IsBlank(code[end - 1])) --end;
  if (end == 0) return false;
  const char last = code[end - 1];
  if (last == ',' || last == '|' || last == '+') return true;
  std::size_t begin = end;
  while (begin > 0 && IsWordByte(code[begin - 1])) --begin;
  // The whole last word is compared, so "a And" continues while "Brand" does not.
  const std::string_view word = code.substr(begin, end - begin);
  return IsWordInAnyCase(word, "and") || IsWordInAnyCase(word, "or") ||
         IsWordInAnyCase(word, "xor");
}

// `length` is set only when a keyword is found, and then includes a "$" behind it.
BlockKeyword KeywordAt(std::string_view statement, std::size_t& length) {
  for (const KeywordEntry& entry : kKeywords) {
    if (!BeginsWithInAnyCase(statement, entry.word)) continue;
    std::size_t end = entry.word.size();
    // "Procedure$" is the keyword with the string type.
    if (entry.keyword == BlockKeyword::Procedure && end < statement.size() &&
        statement[end] == '$') {
      ++end;
    }
    // The keyword must end where the word ends: "ProcedureReturn" begins with "procedure", but the
    // "R" rules it out.
    if (end < statement.size() && IsWordByte(statement[end])) continue;
    length = end;
    return entry.keyword;
  }
  return BlockKeyword::None;
}

// In "Procedure.s Name$(a)" reading starts at the "." (9), passes the type "s", takes "Name$" from
// 12 and finds the "(" at 17. The positions count from the start of the statement, not of the
// line.
ProcedureHeader ReadHeader(std::string_view statement, std::size_t afterKeyword) {
  ProcedureHeader header;
  std::size_t at = SkipBlanks(statement, afterKeyword);
  if (at < statement.size() && statement[at] == '.') {
    at = SkipBlanks(statement, SkipWord(statement, SkipBlanks(statement, at + 1)));
    // The type may come from a module, as in ".M::T", and then its second word has to be passed as
    // well before the name begins.
    if (IsModuleOperator(statement, at)) {
      at = SkipBlanks(statement, SkipWord(statement, SkipBlanks(statement, at + 2)));
    }
  }
  if (at < statement.size() && statement[at] == '{')
    at = SkipBlanks(statement, SkipBraces(statement, at));
  const std::size_t nameBegin = at;
  // A leading "*" becomes part of the name, but only with a word directly behind it.
  if (at + 1 < statement.size() && statement[at] == '*' && IsWordByte(statement[at + 1])) ++at;
  at = SkipWord(statement, at);
  if (at > nameBegin && at < statement.size() && statement[at] == '$') ++at;
  header.name = statement.substr(nameBegin, at - nameBegin);
  at = SkipBlanks(statement, at);
  if (at < statement.size() && statement[at] == '(') header.open = at;
  return header;
}

// `nesting` is the number of parentheses open at `at`, 1 right behind the list's own "(". In "a =
// Max(1, 2), b)" it goes to 2, back to 1 and to 0 at the last ")", whose position is returned.
// Without that ")" the count stays with the caller for the next line, and codeEnd tells where this
// line's code stopped.
std::size_t FindParametersEnd(std::string_view line, std::size_t at, int& nesting,
                              std::size_t& codeEnd) {
  while (at < line.size()) {
    const char c = line[at];
    if (IsLiteralStart(line, at)) {
      at = SkipLiteral(line, at);
      continue;
    }
    if (IsModuleOperator(line, at)) {
      at += 2;
      continue;
    }
    // A comment ends the line's code; a lone ":" cannot stand in a parameter
    // list, so the statement ended without its ")".
    if (c == ';' || c == ':') {
      codeEnd = at;
      return std::string_view::npos;
    }
    if (c == '(') ++nesting;
    if (c == ')' && --nesting == 0) {
      codeEnd = line.size();
      return at;
    }
    ++at;
  }
  codeEnd = line.size();
  return std::string_view::npos;
}

}  // namespace quill
