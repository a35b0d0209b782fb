#include "library/NameConflicts.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "library/ListMask.h"
#include "library/NameTable.h"
#include "library/TextQueries.h"

namespace quill {

std::size_t CounterUnderscore(std::string_view name) {
  const std::size_t module = name.rfind("::");
  const std::size_t underscore = name.rfind('_');
  if (underscore == std::string_view::npos) return 0;
  if (module != std::string_view::npos && underscore < module) return 0;
  return underscore + 1;
}

namespace {

// The pivot walk takes each record in turn as the pivot and renames every later
// record that bears the pivot's name at that moment. All those records share
// one name, so they share its rule:
//
//  - a name whose part after the last "_" is all digits (or empty) is a
//    "numbered" name: every repeat gets the same new name, the part before the
//    "_", "_", and the digits' value plus 1. Those repeats then meet again as
//    pivots of their own, further down the list.
//  - any other name (no "_", or other characters after the last "_") gives its
//    repeats base_1, base_2, ... in list order.
//
// Walking that literally costs time quadratic in the list's length. Instead the
// records are grouped by their current name. A group of a numbered name is a
// disjoint set whose name is kept at its root, so that renaming all its repeats
// is one relabel (or one union with the group already bearing the new name).
// Every new name is numbered, so a group of another name only ever holds
// records that kept their original name: it is fixed from the start, and its
// repeats leave it one by one, each at most once. A record's final name is the
// name of its group when its turn as the pivot comes, because a pivot pass only
// renames records behind the pivot.
//
// The value of a numbered tail has no upper bound: the digits are incremented
// as a decimal text, so "Foo_99999999999999999999" is followed by
// "Foo_100000000000000000000" (leading zeros dropped, as the new number has
// none).

// "_" or nothing after it but digits: the repeats' new name is one number on.
bool IsNumberedName(std::string_view name) {
  const std::size_t underscore = CounterUnderscore(name);
  return underscore != 0 && IsAllDigits(TextFrom(name, underscore + 1)) == 1;
}

// The decimal digits plus one, without leading zeros; "" counts as 0.
std::string IncrementDecimal(std::string_view digits) {
  const std::size_t firstSignificant = digits.find_first_not_of('0');
  std::string number(firstSignificant == std::string_view::npos ? std::string_view{}
                                                                : digits.substr(firstSignificant));
  for (auto digit = number.rbegin(); digit != number.rend(); ++digit) {
    if (*digit != '9') {
      ++*digit;
      return number;
    }
    *digit = '0';
  }
  return "1" + number;
}

// The name every repeat of a numbered name receives.
std::string NextNumberedName(std::string_view name) {
  const std::size_t underscore = CounterUnderscore(name);
  return std::string(name.substr(0, underscore)) + IncrementDecimal(name.substr(underscore));
}

// The part of a name that its repeats keep before "_" and their counter.
std::string_view CounterBase(std::string_view name) {
  const std::size_t underscore = CounterUnderscore(name);
  return underscore == 0 ? name : name.substr(0, underscore - 1);
}

// Most lists hold no name twice, and then the walk renames nothing: one look at
// each name settles it, without building the groups below.
template <typename Names>
bool HasRepeatedName(const Names& names) {
  // Past what the table can hold, "maybe" is the answer: the full pass runs.
  if (names.Count() > NameTable::kMaxNames) return true;
  NameTable table;
  table.Reserve(names.Count());
  for (std::size_t index = 0; index < names.Count(); ++index) {
    if (table.Add(names[index]) != index) return true;
  }
  return false;
}

// The name ends in "_" and decimal digits without a leading zero: the form of
// every name a repeat of a plain name receives.
bool EndsInCounter(std::string_view name) {
  const std::size_t underscore = CounterUnderscore(name);
  if (underscore == 0 || underscore == name.size()) return false;
  const std::string_view digits = name.substr(underscore);
  return digits.front() != '0' && digits.find_first_not_of("0123456789") == std::string_view::npos;
}

// The counter at the end of such a name is at most `most`.
bool CounterAtMost(std::string_view name, std::size_t most) {
  const std::string_view digits = name.substr(CounterUnderscore(name));
  std::size_t counter = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), counter);
  // Too many digits for the number type: larger than any count of repeats.
  return error == std::errc{} && counter <= most;
}

// The usual list with repeats holds a few names several times, none of them
// numbered, and the names that the repeats receive (base_1, base_2, ...) are
// borne by no other record. Then every repeat keeps the name its first pivot
// gives it, since no later pivot finds another record of its name, and the
// walk comes down to that one renaming, worked out with one look at each name
// instead of the group structures below. Sets `renamed` to the new names by
// position, in list order; false when the list is not of that kind.
template <typename Names>
bool FindPlainRepeatNames(const Names& names, NameChanges& renamed) {
  const std::size_t count = names.Count();
  if (count > NameTable::kMaxNames) return false;
  // Grown as it fills: when names repeat, far fewer than `count` differ.
  NameTable table;
  // The names that repeat, in the order of their first records: the part
  // their repeats keep, and how many repeats have come so far.
  struct Repeated {
    std::string_view base;
    std::size_t repeats = 0;
  };
  std::vector<Repeated> repeated;
  // By first record: its entry in `repeated` + 1, 0 while its name has not
  // repeated.
  std::vector<std::uint32_t> repeatedAt(count, 0);
  // The first records of names that have the form of a repeat's new name.
  std::vector<std::size_t> counterShaped;
  renamed.Clear();
  for (std::size_t index = 0; index < count; ++index) {
    const std::size_t first = table.Add(names[index]);
    if (first == index) {
      if (EndsInCounter(names[index])) counterShaped.push_back(index);
      continue;
    }
    if (repeatedAt[first] == 0) {
      const std::string_view name = names[first];
      if (IsNumberedName(name)) return false;
      repeated.push_back(Repeated{CounterBase(name), 0});
      repeatedAt[first] = static_cast<std::uint32_t>(repeated.size());
    }
    Repeated& group = repeated[repeatedAt[first] - 1];
    if (renamed.IsEmpty()) renamed.Reserve(count - index);
    renamed.AddRepeat(index, group.base, ++group.repeats);
  }

  // Two repeated names of one base give their repeats the same new names.
  NameTable bases;
  bases.Reserve(repeated.size());
  for (const Repeated& group : repeated) {
    if (bases.Add(group.base) != bases.Count() - 1) return false;
  }
  // A record may bear one of the new names already: base_k where the name of
  // that base has k repeats or more.
  for (const std::size_t index : counterShaped) {
    const std::string_view name = names[index];
    const std::size_t base = bases.Find(name.substr(0, CounterUnderscore(name) - 1));
    if (base != std::string::npos && CounterAtMost(name, repeated[base].repeats)) return false;
  }
  return true;
}

// The names of a list's records, in list order, as the pass reads and renames
// them.
struct RecordNames {
  ProcedureList& list;
  std::size_t Count() const { return list.Count(); }
  std::string& operator[](std::size_t index) const { return list.At(index).Name; }
};

// Names given as views, in the order of the records that bear them.
struct NameViews {
  const std::vector<std::string_view>& names;
  std::size_t Count() const { return names.size(); }
  std::string_view operator[](std::size_t index) const { return names[index]; }
};

// Names alone, in the order of the records that would bear them.
struct NameSequence {
  std::vector<std::string>& names;
  std::size_t Count() const { return names.size(); }
  std::string& operator[](std::size_t index) const { return names[index]; }
};

template <typename Names>
class DuplicateNamePass {
 public:
  explicit DuplicateNamePass(Names names)
      : list_(names),
        parent_(names.Count()),
        groupSize_(names.Count(), 0),
        pending_(names.Count(), 0),
        label_(names.Count()),
        numbered_(names.Count(), false) {
    numberedRoots_.reserve(names.Count());
    fixedGroups_.reserve(names.Count());
    for (std::size_t index = 0; index < list_.Count(); ++index) {
      const std::string& name = list_[index];
      if (IsNumberedName(name)) {
        JoinNumberedGroup(index, name);
      } else {
        fixedGroups_[name].push_back(index);
      }
    }
  }

  void Run() {
    for (std::size_t index = 0; index < list_.Count(); ++index) {
      if (numbered_[index]) {
        TakeNumberedPivot(index);
      } else {
        TakeFixedPivot(index);
      }
    }
  }

 private:
  // The pivot of a fixed group is its first record; the others are all its
  // repeats and leave for numbered groups of base_1, base_2, ...
  void TakeFixedPivot(std::size_t pivot) {
    const auto group = fixedGroups_.find(list_[pivot]);
    const std::vector<std::size_t>& members = group->second;
    if (members.size() > 1) {
      const std::string base(CounterBase(group->first));
      for (std::size_t counter = 1; counter < members.size(); ++counter) {
        JoinNumberedGroup(members[counter], base + "_" + std::to_string(counter));
      }
    }
    fixedGroups_.erase(group);
  }

  void TakeNumberedPivot(std::size_t pivot) {
    std::size_t root = Find(pivot);
    --pending_[root];
    if (list_[pivot] != label_[root]) list_[pivot] = label_[root];
    numberedRoots_.erase(label_[root]);
    if (pending_[root] == 0) return;

    std::string renamed = NextNumberedName(label_[root]);
    const auto [holder, isNewName] = numberedRoots_.try_emplace(renamed, root);
    if (!isNewName) {
      root = Unite(holder->second, root);
      holder->second = root;
    }
    label_[root] = std::move(renamed);
  }

  void JoinNumberedGroup(std::size_t index, const std::string& name) {
    numbered_[index] = true;
    const auto [holder, isNewName] = numberedRoots_.try_emplace(name, index);
    const std::size_t root = isNewName ? index : Find(holder->second);
    parent_[index] = root;
    if (isNewName) label_[root] = name;
    ++groupSize_[root];
    ++pending_[root];
  }

  std::size_t Find(std::size_t index) {
    while (parent_[index] != index) {
      parent_[index] = parent_[parent_[index]];
      index = parent_[index];
    }
    return index;
  }

  // Joins two roots, the smaller set under the larger; returns the new root.
  std::size_t Unite(std::size_t first, std::size_t second) {
    if (groupSize_[first] < groupSize_[second]) std::swap(first, second);
    parent_[second] = first;
    groupSize_[first] += groupSize_[second];
    pending_[first] += pending_[second];
    return first;
  }

  Names list_;
  // Disjoint sets of the records with numbered names; size, records still
  // awaiting their turn as pivot, and the group's current name, at the root.
  std::vector<std::size_t> parent_;
  std::vector<std::size_t> groupSize_;
  std::vector<std::size_t> pending_;
  std::vector<std::string> label_;
  std::vector<bool> numbered_;
  // Numbered names borne by records still awaiting their turn, and their root.
  std::unordered_map<std::string, std::size_t> numberedRoots_;
  // Other names, with the positions of the records bearing them, in order.
  std::unordered_map<std::string, std::vector<std::size_t>> fixedGroups_;
};

}  // namespace

void ResolveDuplicateNames(ProcedureList& list) {
  const RecordNames names{list};
  if (HasRepeatedName(names)) {
    NameChanges renamed;
    if (FindPlainRepeatNames(names, renamed)) {
      for (std::size_t change = 0; change < renamed.Count(); ++change) {
        names[renamed.Position(change)] = renamed.Name(change);
      }
    } else {
      DuplicateNamePass(names).Run();
    }
  }
  // The pivot walk ends on the last record.
  list.MoveLast();
}

NameChanges DuplicateNameChanges(const std::vector<std::string_view>& names) {
  NameChanges renamed;
  if (!HasRepeatedName(NameViews{names}) || FindPlainRepeatNames(NameViews{names}, renamed)) {
    return renamed;
  }
  std::vector<std::string> resolved(names.begin(), names.end());
  DuplicateNamePass(NameSequence{resolved}).Run();
  renamed.Clear();
  for (std::size_t index = 0; index < names.size(); ++index) {
    if (resolved[index] != names[index]) renamed.Add(index, resolved[index]);
  }
  return renamed;
}

void ResolveDuplicateNames(ProcedureList& library, ProcedureList& source, int listMask) {
  if ((listMask & kLibraryMask) != 0) ResolveDuplicateNames(library);
  if ((listMask & kSourceMask) != 0) ResolveDuplicateNames(source);
}

}  // namespace quill
