#include "library/NameConflicts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Session.h"
#include "library/ListMask.h"
#include "library/TextQueries.h"
#include "support/LiteralPivotWalk.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Names = std::vector<std::string>;

void ReferenceResolve(ProcedureList& list) {
  test::ResolveDuplicateNamesLiterally(list);
}

// Every field but Name tells the records apart, so that a pass that moved or
// touched them shows.
ProcedureList ListOf(const Names& names) {
  ProcedureList list;
  for (std::size_t i = 0; i < names.size(); ++i) {
    ProcedureRecord& record = list.AddAfterCurrent();
    record.Name = names[i];
    record.StartLine = static_cast<std::int32_t>(10 * i + 1);
    record.LineCount = 2;
    record.Parameters = "(p" + std::to_string(i) + ")";
    record.SetCode("Procedure " + names[i] + "()\rEndProcedure");
    record.Description = "d" + std::to_string(i);
  }
  list.MoveToIndex(0);
  return list;
}

Names NamesOf(const ProcedureList& list) {
  Names names;
  for (const ProcedureRecord& record : list) names.push_back(record.Name);
  return names;
}

Names Resolved(const Names& names) {
  auto list = ListOf(names);
  ResolveDuplicateNames(list);
  return NamesOf(list);
}

TEST(NameConflictsTest, EdgeCasesResolveAsThePivotWalkDoes) {
  struct Row {
    const char* name;
    Names before;
    Names after;
  };
  const Row rows[] = {
      {"empty list", {}, {}},
      {"one record", {"Init"}, {"Init"}},
      {"case matters", {"Init", "init"}, {"Init", "init"}},
      {"plain name thrice", {"Init", "Init", "Init"}, {"Init", "Init_1", "Init_2"}},
      {"numbered tail", {"Init_7", "Init_7"}, {"Init_7", "Init_8"}},
      {"leading zeros", {"Init_007", "Init_007"}, {"Init_007", "Init_8"}},
      {"empty tail", {"Init_", "Init_"}, {"Init_", "Init_1"}},
      {"word tail is replaced", {"Get_Value", "Get_Value"}, {"Get_Value", "Get_1"}},
      {"word tail thrice",
       {"Get_Value", "Get_Value", "Get_Value"},
       {"Get_Value", "Get_1", "Get_2"}},
      {"numbered thrice cascades", {"Foo_1", "Foo_1", "Foo_1"}, {"Foo_1", "Foo_2", "Foo_3"}},
      {"new name meets an earlier one", {"Foo_2", "Foo_1", "Foo_1"}, {"Foo_2", "Foo_1", "Foo_2"}},
      {"renamed record becomes a pivot", {"A", "A_1", "A"}, {"A", "A_1", "A_2"}},
      {"renamed record meets a later one", {"A", "A", "A_1"}, {"A", "A_1", "A_2"}},
      {"only the last underscore counts", {"a_1_b", "a_1_b"}, {"a_1_b", "a_1_1"}},
      {"huge tail does not overflow",
       {"Foo_99999999999999999999", "Foo_99999999999999999999", "Foo_99999999999999999999"},
       {"Foo_99999999999999999999", "Foo_100000000000000000000", "Foo_100000000000000000001"}},
      {"all different", {"A", "B", "A_1", "B_"}, {"A", "B", "A_1", "B_"}},
      {"a counter past the repeats meets no new name", {"A", "A", "A_2"}, {"A", "A_1", "A_2"}},
      {"a leading zero meets no new name", {"A", "A", "A_01"}, {"A", "A_1", "A_01"}},
      {"an earlier record bears the new name", {"A_1", "A", "A"}, {"A_1", "A", "A_1"}},
      {"two names of one base", {"x_y", "x_y", "x_z", "x_z"}, {"x_y", "x_1", "x_z", "x_1"}},
      // Whole names compare; the counter goes on the part after "::".
      {"modules keep their own names",
       {"Stack::Push", "Queue::Push"},
       {"Stack::Push", "Queue::Push"}},
      {"a module name repeated",
       {"My_Mod::Push", "My_Mod::Push", "My_Mod::Push_1"},
       {"My_Mod::Push", "My_Mod::Push_1", "My_Mod::Push_2"}},
      {"a word tail after the module",
       {"M::Get_Value", "M::Get_Value"},
       {"M::Get_Value", "M::Get_1"}},
      {"an underscore only in the module", {"A_1::B", "A_1::B"}, {"A_1::B", "A_1::B_1"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Resolved(row.before), row.after) << row.name;
    // The expectations are the walk's own.
    auto walked = ListOf(row.before);
    ReferenceResolve(walked);
    EXPECT_EQ(NamesOf(walked), row.after) << row.name;
  }
}

TEST(NameConflictsTest, ASecondRunResolvesWhatTheFirstLeft) {
  auto list = ListOf({"Foo_2", "Foo_1", "Foo_1"});
  ResolveDuplicateNames(list);
  ResolveDuplicateNames(list);
  EXPECT_EQ(NamesOf(list), (Names{"Foo_2", "Foo_1", "Foo_3"}));
}

TEST(NameConflictsTest, OnlyNamesChangeAndTheLastRecordIsCurrent) {
  const Names names{"Draw", "Draw", "Draw_1", "Line"};
  auto list = ListOf(names);
  const auto before = list;
  ResolveDuplicateNames(list);
  ASSERT_EQ(list.Count(), before.Count());
  for (std::size_t i = 0; i < list.Count(); ++i) {
    ProcedureRecord expected = before.At(i);
    expected.Name = list.At(i).Name;
    EXPECT_EQ(list.At(i), expected) << i;
  }
  EXPECT_EQ(list.CurrentPosition(), 4u);

  ProcedureList empty;
  ResolveDuplicateNames(empty);
  EXPECT_FALSE(empty.HasCurrent());

  auto distinct = ListOf({"A", "B", "C"});
  ResolveDuplicateNames(distinct);
  EXPECT_EQ(NamesOf(distinct), (Names{"A", "B", "C"}));
  EXPECT_EQ(distinct.CurrentPosition(), 3u);
}

TEST(NameConflictsTest, TheMaskSelectsTheListsEachResolvedOnItsOwn) {
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  session.LibraryProcedures = ListOf({"Draw", "Draw"});
  session.SourceProcedures = ListOf({"Draw"});

  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, kLibraryMask);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Draw", "Draw_1"}));
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Draw"}));
  EXPECT_EQ(session.SourceProcedures.CurrentPosition(), 1u);  // untouched: still the first

  session.SourceProcedures = ListOf({"Line", "Line"});
  session.LibraryProcedures = ListOf({"Line", "Line"});
  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, kSourceMask);
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Line", "Line_1"}));
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Line", "Line"}));

  ResolveDuplicateNames(session.LibraryProcedures, session.SourceProcedures, kBothMask);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Line", "Line_1"}));
  EXPECT_EQ(session.LibraryProcedures.CurrentPosition(), 2u);
  EXPECT_EQ(session.SourceProcedures.CurrentPosition(), 2u);
  EXPECT_TRUE(dialogs.messages.empty());
}

// A name from a small alphabet, so that repeats, numbered tails, word tails
// and chains of renames all turn up.
std::string RandomName(std::mt19937& random) {
  static const Names kAlphabet{"A", "B", "A_1", "A_", "B_2", "A_007", "x_y", "A_2", "B_1"};
  static const char kPieces[] = {'A', 'B', '_', '0', '1', '2', '9'};
  std::uniform_int_distribution<int> choice(0, 2);
  if (choice(random) != 0) {
    return kAlphabet[std::uniform_int_distribution<std::size_t>(0, kAlphabet.size() - 1)(random)];
  }
  std::string name;
  const auto length = std::uniform_int_distribution<int>(1, 5)(random);
  for (int i = 0; i < length; ++i) {
    name += kPieces[std::uniform_int_distribution<std::size_t>(0, sizeof kPieces - 1)(random)];
  }
  return name;
}

TEST(NameConflictsTest, MatchesThePivotWalkOnRandomLists) {
  for (unsigned seed = 1; seed <= 5000; ++seed) {
    std::mt19937 random(seed);
    Names names(std::uniform_int_distribution<std::size_t>(0, 40)(random));
    for (auto& name : names) name = RandomName(random);

    auto fast = ListOf(names);
    auto reference = ListOf(names);
    Names alone = names;
    // Twice: the second run starts from names the first one made.
    for (int run = 1; run <= 2; ++run) {
      ResolveDuplicateNames(fast);
      ReferenceResolve(reference);
      const std::vector<std::string_view> views(alone.begin(), alone.end());
      const NameChanges changes = DuplicateNameChanges(views);
      for (std::size_t change = 0; change < changes.Count(); ++change) {
        alone[changes.Position(change)] = changes.Name(change);
      }
      ASSERT_EQ(NamesOf(fast), NamesOf(reference)) << "seed " << seed << ", run " << run;
      ASSERT_EQ(alone, NamesOf(reference)) << "seed " << seed << ", run " << run;
      ASSERT_EQ(fast.CurrentIndex(), reference.CurrentIndex()) << "seed " << seed;
    }
  }
}

TEST(NameConflictsTest, MatchesThePivotWalkOnLongListsOfFewNames) {
  const Names kFew{"A", "A_1", "A_2", "A_", "A_x"};
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    Names names(200);
    for (auto& name : names) {
      name = kFew[std::uniform_int_distribution<std::size_t>(0, kFew.size() - 1)(random)];
    }
    auto fast = ListOf(names);
    auto reference = ListOf(names);
    ResolveDuplicateNames(fast);
    ReferenceResolve(reference);
    ASSERT_EQ(NamesOf(fast), NamesOf(reference)) << "seed " << seed;
  }
}

// The largest library a file holds, all of one name: each repeat is renamed
// once per earlier record in the walk, so only a pass that renames whole groups
// at once gets through this in reasonable time.
TEST(NameConflictsTest, AFullLibraryOfOneNameResolves) {
  constexpr std::size_t kCount = 32767;
  auto numbered = ListOf(Names(kCount, "Foo_1"));
  ResolveDuplicateNames(numbered);
  for (std::size_t i = 0; i < kCount; ++i) {
    ASSERT_EQ(numbered.At(i).Name, "Foo_" + std::to_string(i + 1)) << i;
  }

  auto plain = ListOf(Names(kCount, "Foo"));
  ResolveDuplicateNames(plain);
  EXPECT_EQ(plain.At(0).Name, "Foo");
  for (std::size_t i = 1; i < kCount; ++i) {
    ASSERT_EQ(plain.At(i).Name, "Foo_" + std::to_string(i)) << i;
  }
  EXPECT_EQ(plain.CurrentPosition(), kCount);
}

}  // namespace
}  // namespace quill
