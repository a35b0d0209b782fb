// The fast path of CalledNames. The plain version runs the tokenizer over a
// record's code into a token list and then walks the code again beside it,
// which costs a few microseconds per record and makes a call chain through a
// whole list of 32,767 records take some 100 ms. This one walks once: at each
// byte it takes the step the tokenizer (source/PureBasicTokens.cpp) would take,
// with the same two pieces of state (after an operand, after a name), and
// applies the calls' rules to what that step read. A name is looked up among
// the keywords of its length and first letter only.
#include "source/CalledNamesScan.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <utility>

#include "platform/PlainText.h"
#include "source/PureBasicTokens.h"

namespace quill {

namespace {

constexpr std::string_view kModuleSeparator = "::";

constexpr bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
constexpr bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
constexpr bool IsNameChar(char c) {
  return IsLetter(c) || IsDigit(c);
}
constexpr std::array<bool, 256> kNameChars = [] {
  std::array<bool, 256> table{};
  for (std::size_t c = 0; c < table.size(); ++c) table[c] = IsNameChar(static_cast<char>(c));
  return table;
}();

// The bytes that take no step of their own in the tokenizer and are no part
// of a name: brackets, commas, most operators.
constexpr std::array<bool, 256> kPlainBytes = [] {
  std::array<bool, 256> table{};
  constexpr std::string_view kStepping = ";\"'~.$%#*:\r\n \t";
  for (std::size_t c = 0; c < table.size(); ++c) {
    table[c] = !IsNameChar(static_cast<char>(c)) &&
               kStepping.find(static_cast<char>(c)) == std::string_view::npos;
  }
  return table;
}();

constexpr bool IsHexDigit(char c) {
  return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}
constexpr bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}
constexpr bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// Keywords after which the next name is declared, not called: the same list
// as the plain version's.
constexpr std::string_view kDeclaringKeywords[] = {
    "Array",     "Declare",   "DeclareC",   "DeclareCDLL", "DeclareDLL",    "Define",
    "Dim",       "Global",    "Interface",  "List",        "Macro",         "Map",
    "NewList",   "NewMap",    "Procedure",  "ProcedureC",  "ProcedureCDLL", "ProcedureDLL",
    "Protected", "Prototype", "PrototypeC", "ReDim",       "Shared",        "Static",
    "Structure", "Threaded",
};

// The keywords by length and first letter, each marked whether it declares.
class KeywordTable {
 public:
  enum class Kind { None, Keyword, Declaring };

  KeywordTable() {
    for (const std::string_view keyword : PureBasicKeywords()) {
      if (keyword.empty() || keyword.size() >= kLongest ||
          !std::all_of(keyword.begin(), keyword.end(), IsAsciiLetter)) {
        unusual_ = true;
        continue;
      }
      std::string lower(keyword);
      std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
      buckets_[BucketOf(keyword)].push_back(
          {std::move(lower), Classify(keyword, true) == Kind::Declaring});
      const std::size_t shape = ShapeOf(keyword);
      shapes_[shape / 64] |= std::uint64_t{1} << (shape % 64);
    }
  }

  Kind Of(std::string_view word) const {
    if (!unusual_ && (word.size() >= kLongest || !HasShape(word))) return Kind::None;
    return Lookup(word);
  }

 private:
  Kind Lookup(std::string_view word) const {
    if (unusual_) return Classify(word, IsPureBasicKeyword(word));
    for (const Entry& entry : buckets_[BucketOf(word)]) {
      if (IsFoldedSpelling(word, entry.lower)) {
        return entry.declaring ? Kind::Declaring : Kind::Keyword;
      }
    }
    return Kind::None;
  }

  static constexpr std::size_t kLongest = 32;
  struct Entry {
    std::string lower;  // the keyword in small letters
    bool declaring = false;
  };

  // The length, first and last letter of a word, whatever their case: no
  // keyword has the shape of most names, which are then known at one look.
  static std::size_t ShapeOf(std::string_view word) {
    return (word.size() * 32 + (static_cast<unsigned char>(word.front()) & 31U)) * 32 +
           (static_cast<unsigned char>(word.back()) & 31U);
  }

  bool HasShape(std::string_view word) const {
    const std::size_t shape = ShapeOf(word);
    return (shapes_[shape / 64] & (std::uint64_t{1} << (shape % 64))) != 0;
  }

  static bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

  // `word` spells `lower`, of the same length and of letters only, in any
  // case: setting the bit that tells a small letter from a capital leaves
  // every other byte unlike every small letter.
  static bool IsFoldedSpelling(std::string_view word, const std::string& lower) {
    for (std::size_t i = 0; i < lower.size(); ++i) {
      if (static_cast<char>(word[i] | 0x20) != lower[i]) return false;
    }
    return true;
  }

  static std::size_t BucketOf(std::string_view word) {
    return word.size() * 32 + (static_cast<unsigned char>(LowerAscii(word.front())) & 31U);
  }

  static Kind Classify(std::string_view word, bool keyword) {
    if (!keyword) return Kind::None;
    const bool declaring =
        std::any_of(std::begin(kDeclaringKeywords), std::end(kDeclaringKeywords),
                    [word](std::string_view d) { return EqualsIgnoringAsciiCase(word, d); });
    return declaring ? Kind::Declaring : Kind::Keyword;
  }

  std::array<std::vector<Entry>, kLongest * 32> buckets_;
  std::array<std::uint64_t, kLongest * 32 * 32 / 64> shapes_{};
  bool unusual_ = false;  // a keyword the buckets cannot hold: ask the tokenizer's rule
};

const KeywordTable& Keywords() {
  static const KeywordTable table;
  return table;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text), keywords_(Keywords()) {}

  std::vector<std::string_view> Run() {
    while (pos_ < text_.size()) {
      if (IsBlank(text_[pos_])) {
        ++pos_;
        afterName_ = false;
        continue;
      }
      Step();
    }
    return std::move(names_);
  }

 private:
  char At(std::size_t i) const { return i < text_.size() ? text_[i] : '\0'; }

  std::size_t SkipWhile(std::size_t i, bool (*predicate)(char)) const {
    while (i < text_.size() && predicate(text_[i])) ++i;
    return i;
  }

  // A token of any kind but a keyword: for the calls, a thing that is no name.
  void PastToken(std::size_t end, bool operand) {
    pos_ = end;
    afterOperand_ = operand;
    afterName_ = false;
    before_ = 'a';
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

  std::size_t NameEnd(std::size_t i) const {
    while (i < text_.size() && kNameChars[static_cast<unsigned char>(text_[i])]) ++i;
    return At(i) == '$' ? i + 1 : i;
  }

  void AddName(std::string_view name) {
    // Most procedures call a handful of names: a look along the list finds a
    // repeat faster than a hash set, which takes over beyond a few dozen.
    constexpr std::size_t kLinearRepeats = 32;
    if (names_.size() < kLinearRepeats) {
      if (std::find(names_.begin(), names_.end(), name) == names_.end()) names_.push_back(name);
      return;
    }
    if (seen_.empty()) seen_.insert(names_.begin(), names_.end());
    if (seen_.insert(name).second) names_.push_back(name);
  }

  // A word the tokenizer takes for a name, not a keyword, from pos_ to its
  // NameEnd `end`: with "::Name" behind it, one name, unless that part is a
  // keyword.
  void Name(std::size_t end) {
    std::size_t nameEnd = text_[end - 1] == '$' ? end - 1 : end;
    if (nameEnd == end && text_.substr(nameEnd, kModuleSeparator.size()) == kModuleSeparator &&
        IsLetter(At(nameEnd + kModuleSeparator.size()))) {
      const std::size_t second = nameEnd + kModuleSeparator.size();
      const std::size_t secondEnd = NameEnd(second);
      if (keywords_.Of(text_.substr(second, secondEnd - second)) == KeywordTable::Kind::None) {
        end = secondEnd;
        nameEnd = text_[end - 1] == '$' ? end - 1 : end;
      }
    }
    if (before_ == '.') {
      // A type written apart from its name ("Procedure .i A()").
      before_ = 'a';
    } else {
      if (nameEnd == end && !declaring_ && before_ != '\\') {
        std::size_t next = end;
        while (next < text_.size() && IsBlank(text_[next])) ++next;
        if (next < text_.size() && text_[next] == '(') AddName(text_.substr(pos_, end - pos_));
      }
      declaring_ = false;
      before_ = 'a';
    }
    if (nameEnd != end) before_ = '$';
    pos_ = end;
    afterOperand_ = true;
    afterName_ = true;
  }

  void Step() {
    const char c = text_[pos_];
    if (IsLetter(c)) {
      const std::size_t end = NameEnd(pos_);
      const KeywordTable::Kind kind = keywords_.Of(text_.substr(pos_, end - pos_));
      if (kind == KeywordTable::Kind::None) {
        Name(end);
        return;
      }
      declaring_ = kind == KeywordTable::Kind::Declaring;
      before_ = 'a';
      pos_ = end;
      afterOperand_ = false;
      // "Procedure.i", "Define.s": the keyword takes a type as a name does.
      afterName_ = true;
      return;
    }
    if (kPlainBytes[static_cast<unsigned char>(c)]) {
      ++pos_;
      // A closing bracket ends an operand: "(a)*b" multiplies.
      afterOperand_ = c == ')' || c == ']';
      afterName_ = false;
      before_ = c;
      return;
    }
    if (IsBlank(c)) {
      ++pos_;
      afterName_ = false;
      return;
    }
    const char next = At(pos_ + 1);
    if (c == ';') {
      std::size_t end = pos_;
      while (end < text_.size() && !IsLineEnd(text_[end])) ++end;
      PastToken(end, false);
    } else if (c == '"' || c == '\'') {
      PastToken(StringEnd(pos_ + 1, c, false), true);
    } else if (c == '~' && next == '"') {
      PastToken(StringEnd(pos_ + 2, '"', true), true);
    } else if (IsDigit(c)) {
      PastToken(NumberEnd(pos_), true);
    } else if (c == '.' && IsDigit(next) && !afterName_) {
      PastToken(NumberEnd(pos_ + 1), true);
    } else if (c == '$' && IsHexDigit(next)) {
      PastToken(SkipWhile(pos_ + 1, IsHexDigit), true);
    } else if (c == '%' && (next == '0' || next == '1') && !afterOperand_) {
      PastToken(SkipWhile(pos_ + 1, [](char d) { return d == '0' || d == '1'; }), true);
    } else if (c == '#' && IsLetter(next)) {
      PastToken(NameEnd(pos_ + 1), true);
    } else if (c == '*' && IsLetter(next) && !afterOperand_) {
      PastToken(NameEnd(pos_ + 1), true);
      afterName_ = true;
    } else if (c == '.' && IsLetter(next) && afterName_) {
      PastToken(SkipWhile(pos_ + 1, IsNameChar), true);
    } else if (IsLineEnd(c)) {
      ++pos_;
      afterOperand_ = false;
      afterName_ = false;
      declaring_ = false;
      before_ = '\0';
    } else {
      ++pos_;
      // A closing bracket ends an operand: "(a)*b" multiplies.
      afterOperand_ = c == ')' || c == ']';
      afterName_ = false;
      if (c == ':') {
        declaring_ = false;
        before_ = '\0';
      } else {
        before_ = c;
      }
    }
  }

  std::string_view text_;
  const KeywordTable& keywords_;
  std::size_t pos_ = 0;
  bool afterOperand_ = false;  // a "*" or "%" here is an operator
  bool afterName_ = false;     // a "." here starts a type
  bool declaring_ = false;     // the next name is declared, not called
  char before_ = '\0';         // the last byte before pos_ that is not blank; 'a' for a word
  std::vector<std::string_view> names_;
  std::unordered_set<std::string_view> seen_;
};

}  // namespace

std::vector<std::string_view> ScanCalledNames(std::string_view code) {
  return Scanner(code).Run();
}

}  // namespace quill
