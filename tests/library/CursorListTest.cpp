#include "library/CursorList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

CursorList<std::string> ListOf(std::vector<std::string> items) {
  CursorList<std::string> list;
  for (auto& item : items) list.AddAfterCurrent(item);
  return list;
}

std::vector<std::string> Items(const CursorList<std::string>& list) {
  return {list.begin(), list.end()};
}

TEST(CursorListTest, DeleteCurrentMovesToThePreviousElementOrTheNewFirst) {
  struct Row {
    const char* name;
    std::ptrdiff_t deleted;
    std::size_t currentAfter;
  };
  for (const Row& row : {Row{"first", 0, 1}, Row{"middle", 1, 1}, Row{"last", 2, 2}}) {
    auto list = ListOf({"A", "B", "C"});
    list.MakeCurrent(row.deleted);
    list.DeleteCurrent();
    EXPECT_EQ(list.CurrentPosition(), row.currentAfter) << row.name;
    EXPECT_EQ(list.Current(), row.deleted == 1 ? "A" : "B") << row.name;
  }
  auto single = ListOf({"A"});
  single.DeleteCurrent();
  EXPECT_EQ(single.Count(), 0u);
  EXPECT_EQ(single.CurrentPosition(), 0u);
  single.DeleteCurrent();  // nothing current: nothing happens
  EXPECT_EQ(single.Count(), 0u);
}

TEST(CursorListTest, MoveToIndexClampsPastTheEndAndMinusOneMeansNone) {
  auto list = ListOf({"A", "B", "C"});
  list.MoveToIndex(5);
  EXPECT_EQ(list.CurrentPosition(), 3u);
  list.MoveToIndex(-1);
  EXPECT_EQ(list.CurrentPosition(), 0u);
  list.MoveToIndex(0);
  EXPECT_EQ(list.CurrentPosition(), 1u);
  CursorList<std::string> empty;
  empty.MoveToIndex(3);
  EXPECT_FALSE(empty.HasCurrent());
}

TEST(CursorListTest, WalkEndsOnTheLastElementAndMoveNextNeverLeavesTheList) {
  CursorList<std::string> empty;
  EXPECT_FALSE(empty.MoveNext());
  EXPECT_FALSE(empty.HasCurrent());

  auto list = ListOf({"A", "B"});
  list.ResetPosition();
  std::vector<std::string> seen;
  while (list.MoveNext()) seen.push_back(list.Current());
  EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(list.Current(), "B");
  EXPECT_FALSE(list.MoveNext());
  EXPECT_EQ(list.Current(), "B");
}

TEST(CursorListTest, InsertionsGoAfterOrBeforeTheCurrentOrToTheFront) {
  auto list = ListOf({"A", "C"});
  EXPECT_EQ(list.Current(), "C");
  list.MoveToIndex(0);
  list.AddAfterCurrent("B");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(list.CurrentPosition(), 2u);

  list.InsertBeforeCurrent("x");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"A", "x", "B", "C"}));
  EXPECT_EQ(list.Current(), "x");

  list.ResetPosition();
  list.AddAfterCurrent("front1");
  list.ResetPosition();
  list.InsertBeforeCurrent("front0");
  EXPECT_EQ(Items(list), (std::vector<std::string>{"front0", "front1", "A", "x", "B", "C"}));
  EXPECT_EQ(list.CurrentPosition(), 1u);

  list.Clear();
  auto& only = list.AddAfterCurrent();
  EXPECT_EQ(only, "");
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.CurrentPosition(), 1u);
}

TEST(CursorListTest, RunOperationsMatchTheirSingleStepEquivalents) {
  auto stepwise = ListOf({"X", "Y", "Z"});
  auto bulk = stepwise;
  stepwise.MoveToIndex(0);
  bulk.MoveToIndex(0);
  for (const char* item : {"A", "B"}) stepwise.AddAfterCurrent(item);
  bulk.AddRunAfterCurrent({"A", "B"});
  EXPECT_EQ(Items(bulk), Items(stepwise));
  EXPECT_EQ(bulk.CurrentIndex(), stepwise.CurrentIndex());

  for (std::size_t first : {0u, 1u, 3u}) {
    auto a = ListOf({"1", "2", "3", "4", "5"});
    auto b = a;
    a.MoveToIndex(static_cast<std::ptrdiff_t>(first));
    for (int i = 0; i < 3; ++i) {
      const bool wasFirst = a.CurrentIndex() == 0;
      a.DeleteCurrent();
      if (!a.HasCurrent()) break;
      if (!wasFirst && !a.MoveNext()) break;
    }
    b.EraseRun(first, 3);
    EXPECT_EQ(Items(b), Items(a)) << first;
  }
}

#if GTEST_HAS_DEATH_TEST && !defined(NDEBUG)
// A broken rule on the caller's side stops a debug build at once instead of
// reading or writing outside the store.
TEST(CursorListDeathTest, DebugBuildsStopAtABrokenPrecondition) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CursorList<int> list;
  EXPECT_DEATH(list.Current(), "HasCurrent");
  list.AddAfterCurrent(1);
  EXPECT_DEATH(list.MakeCurrent(1), "index");
  EXPECT_DEATH(list.MakeCurrent(-2), "index");
  EXPECT_DEATH(list.At(1), "index");
  list.ResetPosition();
  EXPECT_DEATH(static_cast<const CursorList<int>&>(list).Current(), "HasCurrent");
}
#endif

}  // namespace
}  // namespace quill
