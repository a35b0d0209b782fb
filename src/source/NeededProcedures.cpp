#include "source/NeededProcedures.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <optional>
#include <unordered_set>
#include <utility>

#include "library/NameLookup.h"
#include "library/SideBySide.h"
#include "platform/PlainText.h"
#include "platform/VisibleText.h"
#include "source/CalledNamesScan.h"
#include "source/PureBasicTokens.h"

namespace quill {

namespace {

constexpr std::string_view kModuleSeparator = "::";

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsLetter(c) || (c >= '0' && c <= '9');
}
bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsLineEnd(char c) {
  return c == '\r' || c == '\n';
}

// A hash that the library's rule for names, IsSamePureBasicName, keeps for
// names without surrounding blanks, as every name here is (the names code
// gives hold none, and a Name is taken without them): FNV-1a over the folded
// bytes.
struct FoldedNameHash {
  std::uint32_t operator()(std::string_view name) const {
    std::uint32_t hash = 2166136261U;
    for (const char c : name) hash = (hash ^ static_cast<unsigned char>(LowerAscii(c))) * 16777619U;
    return hash;
  }
};

// Keywords after which the next name is declared, not called.
constexpr std::string_view kDeclaringKeywords[] = {
    "Array",     "Declare",   "DeclareC",   "DeclareCDLL", "DeclareDLL",    "Define",
    "Dim",       "Global",    "Interface",  "List",        "Macro",         "Map",
    "NewList",   "NewMap",    "Procedure",  "ProcedureC",  "ProcedureCDLL", "ProcedureDLL",
    "Protected", "Prototype", "PrototypeC", "ReDim",       "Shared",        "Static",
    "Structure", "Threaded",
};

bool IsDeclaringKeyword(std::string_view word) {
  return std::any_of(
      std::begin(kDeclaringKeywords), std::end(kDeclaringKeywords),
      [word](std::string_view keyword) { return EqualsIgnoringAsciiCase(word, keyword); });
}

bool IsProcedureKeyword(std::string_view word) {
  return EqualsIgnoringAsciiCase(word, "Procedure") ||
         EqualsIgnoringAsciiCase(word, "ProcedureC") ||
         EqualsIgnoringAsciiCase(word, "ProcedureDLL") ||
         EqualsIgnoringAsciiCase(word, "ProcedureCDLL");
}

// The end of the name that starts at `pos`, with a module part: "M::Name".
std::size_t QualifiedNameEnd(std::string_view text, std::size_t pos, std::size_t limit) {
  while (pos < limit && IsNameChar(text[pos])) ++pos;
  if (text.substr(pos, kModuleSeparator.size()) == kModuleSeparator &&
      pos + kModuleSeparator.size() < limit && IsLetter(text[pos + kModuleSeparator.size()])) {
    pos += kModuleSeparator.size();
    while (pos < limit && IsNameChar(text[pos])) ++pos;
  }
  return pos;
}

std::size_t SkipBlanks(std::string_view text, std::size_t pos, std::size_t limit) {
  while (pos < limit && IsBlank(text[pos])) ++pos;
  return pos;
}

// A bracket, or what begins a string or a comment.
bool IsSpecialBeforeBracket(char c) {
  return c == '(' || c == '"' || c == '\'' || c == ';' || c == '~';
}

// The name right before the bracket at `bracket`; "" when there is none.
std::string_view NameBeforeBracket(std::string_view line, std::size_t bracket) {
  std::size_t end = bracket;
  while (end > 0 && IsBlank(line[end - 1])) --end;
  std::size_t start = end;
  while (start > 0 && IsNameChar(line[start - 1])) --start;
  if (start == end || !IsLetter(line[start])) return {};
  return line.substr(start, end - start);
}

// NameInOpeningLine for a line that begins with the keyword and holds no
// string or comment before its first bracket, as nearly every opening line
// does: the tokenizer is not needed to find that bracket. False when the line
// is not of that kind.
bool NameInPlainOpeningLine(std::string_view line, std::string_view& name) {
  std::size_t keyword = 0;
  while (keyword < line.size() && IsBlank(line[keyword])) ++keyword;
  std::size_t keywordEnd = keyword;
  while (keywordEnd < line.size() && IsNameChar(line[keywordEnd])) ++keywordEnd;
  if (!IsProcedureKeyword(line.substr(keyword, keywordEnd - keyword))) return false;
  std::size_t bracket = keywordEnd;
  while (bracket < line.size() && !IsSpecialBeforeBracket(line[bracket])) ++bracket;
  if (bracket == line.size() || line[bracket] != '(') return false;
  name = NameBeforeBracket(line, bracket);
  return true;
}

// The name a procedure's opening line gives: the name right before the first
// "(" after the Procedure keyword; "" when there is none.
std::string_view NameInOpeningLine(std::string_view code) {
  std::size_t lineEnd = 0;
  while (lineEnd < code.size() && !IsLineEnd(code[lineEnd])) ++lineEnd;
  const std::string_view line = code.substr(0, lineEnd);
  if (std::string_view name; NameInPlainOpeningLine(line, name)) return name;
  const std::vector<Token> tokens = TokenizePureBasic(line);
  std::size_t t = 0;
  while (t < tokens.size() &&
         !(tokens[t].kind == TokenKind::Keyword &&
           IsProcedureKeyword(line.substr(tokens[t].offset, tokens[t].length)))) {
    ++t;
  }
  if (t == tokens.size()) return {};
  std::size_t pos = tokens[t].offset + tokens[t].length;
  ++t;
  while (pos < line.size()) {
    if (t < tokens.size() && tokens[t].offset == pos) {
      pos += tokens[t++].length;
      continue;
    }
    if (line[pos] == '(') break;
    ++pos;
  }
  if (pos >= line.size()) return {};
  return NameBeforeBracket(line, pos);
}

std::string_view ModulePart(std::string_view qualified) {
  const auto at = qualified.rfind(kModuleSeparator);
  return at == std::string_view::npos ? std::string_view() : qualified.substr(0, at);
}

// DefinedProcedureName as a view into the record's Name or Code where it is
// one piece of either, so that indexing a whole list copies only the names of
// module records (into `owned`).
std::string_view DefinedNameView(const ProcedureRecord& record, std::deque<std::string>& owned) {
  const std::string_view name = TrimBlanks(record.Name);
  const std::string_view fromCode = NameInOpeningLine(record.Code());
  if (fromCode.empty()) return name;
  const std::string_view module = ModulePart(name);
  if (module.empty()) return fromCode;
  std::string& qualified = owned.emplace_back(module);
  qualified += kModuleSeparator;
  qualified += fromCode;
  return qualified;
}

// Lists below this many records are indexed and scanned on the calling
// thread alone; larger ones in parts side by side (SideBySide.h).
constexpr std::size_t kRecordsPerPart = 2048;

// The records of one list by the names their code defines: an open-address
// table of record indices by the folded name's hash, without a heap block per
// name. Each record's Name and Code are heap blocks of their own, so the
// names are read in parts side by side, each a few records ahead, and only
// the table is filled in order.
class NameIndex {
 public:
  explicit NameIndex(const ProcedureList& list) : defined_(list.Count()) {
    constexpr std::size_t kAhead = 8;
    std::vector<std::uint32_t> hashes(list.Count());
    const std::size_t parts = PartsFor(list.Count(), kRecordsPerPart);
    owned_.resize(parts);
    RunInParts(list.Count(), parts, [&](std::size_t part, std::size_t begin, std::size_t end) {
      for (std::size_t i = begin; i < end; ++i) {
        if (i + kAhead < end) {
          __builtin_prefetch(list.At(i + kAhead).Code().data());
          __builtin_prefetch(list.At(i + kAhead).Name.data());
        }
        defined_[i] = DefinedNameView(list.At(i), owned_[part]);
        hashes[i] = FoldedNameHash{}(defined_[i]);
      }
    });
    std::size_t capacity = 16;
    while (capacity < 2 * list.Count()) capacity *= 2;
    slots_.assign(capacity, Slot{});
    for (std::size_t i = 0; i < list.Count(); ++i) {
      Slot& slot = slots_[SlotOf(defined_[i], hashes[i])];
      if (slot.record == kEmpty) {
        slot.hash = hashes[i];
        slot.record = static_cast<std::uint32_t>(i);
      } else if (defined_[slot.record & kIndexBits] != defined_[i]) {
        slot.record |= kSpellings;
      }
    }
  }

  // The first record that defines `name` (without surrounding blanks)
  // exactly, else the first that defines it in another letter case.
  std::optional<std::size_t> Find(std::string_view name) const {
    const Slot& slot = slots_[SlotOf(name, FoldedNameHash{}(name))];
    if (slot.record == kEmpty) return std::nullopt;
    const std::size_t first = slot.record & kIndexBits;
    if ((slot.record & kSpellings) != 0) {
      for (std::size_t i = first; i < defined_.size(); ++i) {
        if (defined_[i] == name) return i;
      }
    }
    return first;
  }

  bool Defines(std::string_view name) const { return Find(name).has_value(); }

  std::string_view DefinedName(std::size_t index) const { return defined_[index]; }

 private:
  // A slot is eight bytes, so that the table of a list at the format's limit
  // stays in the processor's cache: the record's index, with a bit set when
  // another record spells the name differently (a list holds far fewer than
  // 2^31 records: the format ends at 32,767), beside a 32-bit hash.
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFFU;
  static constexpr std::uint32_t kSpellings = 0x80000000U;
  static constexpr std::uint32_t kIndexBits = 0x7FFFFFFFU;

  struct Slot {
    std::uint32_t hash = 0;
    std::uint32_t record = kEmpty;
  };

  // Where the slot holding `name` is, or the empty one where it would go.
  std::size_t SlotOf(std::string_view name, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      const Slot& slot = slots_[at];
      if (slot.record == kEmpty) return at;
      if (slot.hash == hash && IsSamePureBasicName(defined_[slot.record & kIndexBits], name)) {
        return at;
      }
    }
  }

  // The module records' "M::Name"s, a deque for each part that built them.
  std::vector<std::deque<std::string>> owned_;
  std::vector<std::string_view> defined_;
  std::vector<Slot> slots_;
};

// The records of `from` that record `caller` calls, in the order met, without
// the ones the target defines.
std::vector<std::size_t> CalleesOf(std::size_t caller, const ProcedureList& from,
                                   const NameIndex& fromNames, const NameIndex& targetNames) {
  const std::string_view module = ModulePart(fromNames.DefinedName(caller));
  std::vector<std::size_t> callees;
  std::string qualified;
  for (const std::string_view name : CalledNames(from.At(caller).Code())) {
    std::optional<std::size_t> callee;
    if (!module.empty() && name.find(kModuleSeparator) == std::string_view::npos) {
      qualified.assign(module);
      qualified += kModuleSeparator;
      qualified += name;
      callee = fromNames.Find(qualified);
    }
    if (!callee) callee = fromNames.Find(name);
    if (!callee || *callee == caller) continue;
    if (targetNames.Defines(fromNames.DefinedName(*callee))) continue;
    callees.push_back(*callee);
  }
  return callees;
}

// The callees of each record, as the walk asks for them. A walk that goes on
// past a few hundred records is a long chain, and a list holds what calls
// one another mostly side by side (imported from one file together): each
// record it then meets unread has the records after it read with it, in
// parts side by side, twice as many each time, so that a chain through the
// whole list is read at the speed of all cores and a chain of a thousand
// does not read the whole list.
class CalleeLists {
 public:
  CalleeLists(const ProcedureList& from, const NameIndex& fromNames, const NameIndex& targetNames)
      : from_(from),
        fromNames_(fromNames),
        targetNames_(targetNames),
        lists_(from.Count()),
        known_(from.Count(), 0) {}

  // Stays in place for the walk: the lists are never moved.
  const std::vector<std::size_t>& Of(std::size_t record) {
    constexpr std::size_t kReadAloneAtMost = 256;
    if (known_[record] == 0) {
      if (++read_ <= kReadAloneAtMost) {
        Read(record);
      } else {
        ReadFrom(record, window_);
        window_ *= 2;
      }
    }
    return lists_[record];
  }

 private:
  static constexpr std::size_t kFirstWindow = 2048;
  static constexpr std::size_t kRecordsPerWindowPart = 256;

  void Read(std::size_t record) {
    lists_[record] = CalleesOf(record, from_, fromNames_, targetNames_);
    known_[record] = 1;
  }

  // Reads the unread of the `count` records from `first` on.
  void ReadFrom(std::size_t first, std::size_t count) {
    const std::size_t end = std::min(from_.Count(), first + count);
    RunInParts(end - first, PartsFor(end - first, kRecordsPerWindowPart),
               [this, first](std::size_t, std::size_t begin, std::size_t stop) {
                 for (std::size_t i = first + begin; i < first + stop; ++i) {
                   if (known_[i] == 0) lists_[i] = CalleesOf(i, from_, fromNames_, targetNames_);
                 }
               });
    std::fill(known_.begin() + static_cast<std::ptrdiff_t>(first),
              known_.begin() + static_cast<std::ptrdiff_t>(end), std::uint8_t{1});
  }

  const ProcedureList& from_;
  const NameIndex& fromNames_;
  const NameIndex& targetNames_;
  std::vector<std::vector<std::size_t>> lists_;
  std::vector<std::uint8_t> known_;
  std::size_t read_ = 0;
  std::size_t window_ = kFirstWindow;
};

}  // namespace

std::vector<std::string_view> CalledNames(std::string_view code) {
  return ScanCalledNames(code);
}

std::vector<std::string_view> CalledNamesByTokens(std::string_view code) {
  const std::vector<Token> tokens = TokenizePureBasic(code);
  std::vector<std::string_view> names;
  // Most procedures call a handful of names: a look along the list finds a
  // repeat faster than a hash set, which takes over beyond a few dozen.
  constexpr std::size_t kLinearRepeats = 32;
  std::unordered_set<std::string_view> seen;
  const auto isNew = [&names, &seen](std::string_view name) {
    if (names.size() < kLinearRepeats) {
      return std::find(names.begin(), names.end(), name) == names.end();
    }
    if (seen.empty()) seen.insert(names.begin(), names.end());
    return seen.insert(name).second;
  };
  std::size_t t = 0;
  std::size_t pos = 0;
  bool declaring = false;  // the next name is declared, not called
  char before = '\0';      // the last byte before `pos` that is not blank
  while (pos < code.size()) {
    if (t < tokens.size() && tokens[t].offset == pos) {
      const Token& token = tokens[t++];
      if (token.kind == TokenKind::Keyword) {
        declaring = IsDeclaringKeyword(code.substr(token.offset, token.length));
      }
      before = 'a';
      pos = token.offset + token.length;
      continue;
    }
    const std::size_t limit = t < tokens.size() ? tokens[t].offset : code.size();
    const char c = code[pos];
    if (!IsLetter(c)) {
      if (IsLineEnd(c) || c == ':') {
        declaring = false;
        before = '\0';
      } else if (!IsBlank(c)) {
        before = c;
      }
      ++pos;
      continue;
    }
    const std::size_t end = QualifiedNameEnd(code, pos, limit);
    if (before == '.') {
      // A type written apart from its name ("Procedure .i A()").
      before = 'a';
      pos = end;
      continue;
    }
    const std::size_t next = SkipBlanks(code, end, limit);
    const bool called = next < limit && code[next] == '(' && !declaring && before != '\\' &&
                        (end == limit || code[end] != '$');
    if (called) {
      const std::string_view name = code.substr(pos, end - pos);
      if (isNew(name)) names.push_back(name);
    }
    declaring = false;
    before = 'a';
    pos = end;
  }
  return names;
}

std::string DefinedProcedureName(const ProcedureRecord& record) {
  std::deque<std::string> owned;
  return std::string(DefinedNameView(record, owned));
}

NeededProcedures FindNeededProcedures(const ProcedureList& from, std::size_t index,
                                      const ProcedureList& target) {
  NeededProcedures needed;
  if (index >= from.Count()) return needed;
  const NameIndex fromNames(from);
  const NameIndex targetNames(target);
  std::vector<bool> met(from.Count(), false);
  met[index] = true;

  CalleeLists callees(from, fromNames, targetNames);
  // A walk with a stack of its own: call chains run as deep as the list is
  // long.
  struct Frame {
    std::size_t record;
    const std::vector<std::size_t>* callees;
    std::size_t next = 0;
  };
  std::vector<Frame> stack;
  stack.push_back({index, &callees.Of(index)});
  while (!stack.empty()) {
    Frame& top = stack.back();
    if (top.next == top.callees->size()) {
      if (stack.size() > 1) needed.inOrder.push_back(top.record);
      stack.pop_back();
      continue;
    }
    const std::size_t callee = (*top.callees)[top.next++];
    if (met[callee]) continue;
    met[callee] = true;
    needed.asFound.push_back(callee);
    stack.push_back({callee, &callees.Of(callee)});
  }
  return needed;
}

std::string NeededNamesText(const ProcedureList& list, const std::vector<std::size_t>& indices,
                            std::size_t most) {
  std::string text;
  const std::size_t shown = std::min(most, indices.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) text += ", ";
    text += ShownName(list.At(indices[i]).Name);
  }
  if (shown < indices.size()) text += " und " + std::to_string(indices.size() - shown) + " weitere";
  return text;
}

}  // namespace quill
