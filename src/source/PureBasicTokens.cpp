#include "source/PureBasicTokens.h"

#include "platform/PlainText.h"

#include <algorithm>
#include <iterator>
#include <string_view>
#include <utility>

namespace quill {

namespace {

// The language's reserved words, sorted case-insensitively for the binary
// search below.
constexpr std::string_view kKeywords[] = {
    "Align",
    "And",
    "Array",
    "As",
    "Break",
    "CallDebugger",
    "Case",
    "CompilerCase",
    "CompilerDefault",
    "CompilerElse",
    "CompilerElseIf",
    "CompilerEndIf",
    "CompilerEndSelect",
    "CompilerError",
    "CompilerIf",
    "CompilerSelect",
    "CompilerWarning",
    "Continue",
    "Data",
    "DataSection",
    "Debug",
    "DebugLevel",
    "Declare",
    "DeclareC",
    "DeclareCDLL",
    "DeclareDLL",
    "DeclareModule",
    "Default",
    "Define",
    "Dim",
    "DisableASM",
    "DisableDebugger",
    "DisableExplicit",
    "Else",
    "ElseIf",
    "EnableASM",
    "EnableDebugger",
    "EnableExplicit",
    "End",
    "EndDataSection",
    "EndDeclareModule",
    "EndEnumeration",
    "EndIf",
    "EndImport",
    "EndInterface",
    "EndMacro",
    "EndModule",
    "EndProcedure",
    "EndSelect",
    "EndStructure",
    "EndStructureUnion",
    "EndWith",
    "Enumeration",
    "EnumerationBinary",
    "Extends",
    "FakeReturn",
    "For",
    "ForEach",
    "ForEver",
    "Global",
    "Gosub",
    "Goto",
    "If",
    "Import",
    "ImportC",
    "IncludeBinary",
    "IncludeFile",
    "IncludePath",
    "Interface",
    "List",
    "Macro",
    "MacroExpandedCount",
    "Map",
    "Module",
    "NewList",
    "NewMap",
    "Next",
    "Not",
    "Or",
    "Procedure",
    "ProcedureC",
    "ProcedureCDLL",
    "ProcedureDLL",
    "ProcedureReturn",
    "Protected",
    "Prototype",
    "PrototypeC",
    "Read",
    "ReDim",
    "Repeat",
    "Restore",
    "Return",
    "Runtime",
    "Select",
    "Shared",
    "Static",
    "Step",
    "Structure",
    "StructureUnion",
    "Swap",
    "Threaded",
    "To",
    "UndefineMacro",
    "Until",
    "UnuseModule",
    "UseModule",
    "Wend",
    "While",
    "With",
    "XIncludeFile",
    "XOr",
};

constexpr bool LessIgnoringCase(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
}

static_assert(std::is_sorted(std::begin(kKeywords), std::end(kKeywords), LessIgnoringCase),
              "the keyword search needs the list in order");

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c);
}
bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

class Tokenizer {
 public:
  explicit Tokenizer(std::string_view text) : text_(text) {}

  std::vector<Token> Run() {
    while (pos_ < text_.size()) Step();
    return std::move(tokens_);
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  std::size_t SkipWhile(std::size_t i, bool (*predicate)(char)) const {
    while (i < text_.size() && predicate(text_[i])) ++i;
    return i;
  }

  void Emit(std::size_t end, TokenKind kind, bool operand) {
    tokens_.push_back({pos_, end - pos_, kind});
    pos_ = end;
    afterOperand_ = operand;
    afterName_ = false;
  }

  void Skip(std::size_t end, bool operand, bool name) {
    pos_ = end;
    afterOperand_ = operand;
    afterName_ = name;
  }

  std::size_t StringEnd(std::size_t start, char quote, bool escapes) const {
    std::size_t i = start;
    while (i < text_.size() && !IsLineEnd(text_[i])) {
      if (escapes && text_[i] == '\\' && i + 1 < text_.size() && !IsLineEnd(text_[i + 1])) {
        i += 2;
        continue;
      }
      if (text_[i++] == quote) break;
    }
    return i;
  }

  std::size_t NumberEnd(std::size_t i) const {
    i = SkipWhile(i, IsDigit);
    if (At(i) == '.' && IsDigit(At(i + 1))) i = SkipWhile(i + 1, IsDigit);
    const bool exponentSign = At(i + 1) == '+' || At(i + 1) == '-';
    if ((At(i) == 'e' || At(i) == 'E') && IsDigit(At(i + (exponentSign ? 2 : 1)))) {
      i = SkipWhile(i + (exponentSign ? 2 : 1), IsDigit);
    }
    return i;
  }

  // A name with the "$" that marks a string variable or constant.
  std::size_t NameEnd(std::size_t i) const {
    i = SkipWhile(i, IsNameChar);
    return At(i) == '$' ? i + 1 : i;
  }

  void Step() {
    const char c = text_[pos_];
    const char next = At(pos_ + 1);
    if (c == ';') {
      std::size_t end = pos_;
      while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
      Emit(end, TokenKind::Comment, false);
    } else if (c == '"' || c == '\'') {
      Emit(StringEnd(pos_ + 1, c, false), TokenKind::String, true);
    } else if (c == '~' && next == '"') {
      Emit(StringEnd(pos_ + 2, '"', true), TokenKind::String, true);
    } else if (IsDigit(c)) {
      Emit(NumberEnd(pos_), TokenKind::Number, true);
    } else if (c == '.' && IsDigit(next) && !afterName_) {
      Emit(NumberEnd(pos_ + 1), TokenKind::Number, true);
    } else if (c == '$' && IsHexDigit(next)) {
      Emit(SkipWhile(pos_ + 1, IsHexDigit), TokenKind::Number, true);
    } else if (c == '%' && (next == '0' || next == '1') && !afterOperand_) {
      Emit(SkipWhile(pos_ + 1, [](char d) { return d == '0' || d == '1'; }), TokenKind::Number,
           true);
    } else if (c == '#' && IsLetter(next)) {
      Emit(NameEnd(pos_ + 1), TokenKind::Constant, true);
    } else if (c == '*' && IsLetter(next) && !afterOperand_) {
      const std::size_t end = NameEnd(pos_ + 1);
      Emit(end, TokenKind::Pointer, true);
      afterName_ = true;
    } else if (c == '.' && IsLetter(next) && afterName_) {
      Emit(SkipWhile(pos_ + 1, IsNameChar), TokenKind::TypeSuffix, true);
    } else if (IsLetter(c)) {
      const std::size_t end = NameEnd(pos_);
      if (IsPureBasicKeyword(text_.substr(pos_, end - pos_))) {
        Emit(end, TokenKind::Keyword, false);
        // "Procedure.i", "Define.s": the keyword takes a type as a name does.
        afterName_ = true;
      } else {
        Skip(end, true, true);
      }
    } else if (c == ' ' || c == '\t') {
      Skip(pos_ + 1, afterOperand_, false);
    } else if (IsLineEnd(c)) {
      Skip(pos_ + 1, false, false);
    } else {
      // A closing bracket ends an operand: "(a)*b" multiplies.
      Skip(pos_ + 1, c == ')' || c == ']', false);
    }
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  bool afterOperand_ = false;  // a "*" or "%" here is an operator
  bool afterName_ = false;     // a "." here starts a type
  std::vector<Token> tokens_;
};

}  // namespace

bool IsPureBasicKeyword(std::string_view word) {
  const auto found =
      std::lower_bound(std::begin(kKeywords), std::end(kKeywords), word, LessIgnoringCase);
  return found != std::end(kKeywords) && !LessIgnoringCase(word, *found);
}

std::span<const std::string_view> PureBasicKeywords() {
  return kKeywords;
}

std::vector<Token> TokenizePureBasic(std::string_view text) {
  return Tokenizer(text).Run();
}

}  // namespace quill
