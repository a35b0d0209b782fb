#include "library/NameConflicts.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/TextRoutines.h"

namespace quill {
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
  const std::size_t underscore = FindLastOccurrence(name, "_");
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
  const std::size_t underscore = FindLastOccurrence(name, "_");
  return std::string(name.substr(0, underscore)) + IncrementDecimal(name.substr(underscore));
}

// The part of a name that its repeats keep before "_" and their counter.
std::string_view CounterBase(std::string_view name) {
  const std::size_t underscore = FindLastOccurrence(name, "_");
  return underscore == 0 ? name : name.substr(0, underscore - 1);
}

class DuplicateNamePass {
 public:
  explicit DuplicateNamePass(ProcedureList& list)
      : list_(list),
        parent_(list.Count()),
        groupSize_(list.Count(), 0),
        pending_(list.Count(), 0),
        label_(list.Count()),
        numbered_(list.Count(), false) {
    for (std::size_t index = 0; index < list_.Count(); ++index) {
      const std::string& name = list_.At(index).Name;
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
    const auto group = fixedGroups_.find(list_.At(pivot).Name);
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
    if (list_.At(pivot).Name != label_[root]) list_.At(pivot).Name = label_[root];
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

  ProcedureList& list_;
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
  DuplicateNamePass(list).Run();
  // The pivot walk ends on the last record.
  list.MoveLast();
}

void ResolveDuplicateNames(Session& session, int listMask) {
  if ((listMask & kLibraryMask) != 0) ResolveDuplicateNames(session.LibraryProcedures);
  if ((listMask & kSourceMask) != 0) ResolveDuplicateNames(session.SourceProcedures);
}

}  // namespace quill
