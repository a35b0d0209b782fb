#include "library/TextQueries.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(TextQueriesTest, FindLastOccurrenceGivesTheLastOneBasedPosition) {
  struct Row {
    const char* name;
    std::string text;
    std::string search;
    std::size_t expected;
  };
  const Row rows[] = {
      {"last of several", "a_b_c", "_", 4}, {"at the very start", "_abc", "_", 1},
      {"at the very end", "abc_", "_", 4},  {"absent", "abc", "_", 0},
      {"empty text", "", "_", 0},           {"longer search than text", "ab", "abc", 0},
      {"whole text", "abc", "abc", 1},      {"overlapping matches", "aaaa", "aa", 3},
      {"case-sensitive", "xAx", "a", 0},    {"empty search finds nothing", "abc", "", 0},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(FindLastOccurrence(row.text, row.search), row.expected) << row.name;
  }
}

TEST(TextQueriesTest, IsAllDigitsAcceptsOnlyDecimalDigitsAndTheEmptyText) {
  EXPECT_EQ(IsAllDigits(""), 1);
  EXPECT_EQ(IsAllDigits("0123456789"), 1);
  EXPECT_EQ(IsAllDigits("007"), 1);
  EXPECT_EQ(IsAllDigits("12a"), 0);
  EXPECT_EQ(IsAllDigits(" 1"), 0);
  EXPECT_EQ(IsAllDigits("-1"), 0);
  EXPECT_EQ(IsAllDigits("\xb2"), 0);  // superscript two in Windows-1252
}

TEST(TextQueriesTest, TextFromCutsAtAOneBasedPosition) {
  EXPECT_EQ(TextFrom("Init_7", 6), "7");
  EXPECT_EQ(TextFrom("Init_7", 1), "Init_7");
  EXPECT_EQ(TextFrom("Init_", 6), "");
  EXPECT_EQ(TextFrom("Init_", 60), "");
  EXPECT_EQ(TextFrom("", 1), "");
  EXPECT_EQ(TextFrom("abc", 0), "abc");
}

TEST(TextQueriesTest, CountOccurrencesCountsOneCharacterOnly) {
  EXPECT_EQ(CountOccurrences("a|b||c", "|"), 3u);
  EXPECT_EQ(CountOccurrences("abc", "|"), 0u);
  EXPECT_EQ(CountOccurrences("", "|"), 0u);
  EXPECT_EQ(CountOccurrences("aaa", "aa"), 0u);
  EXPECT_EQ(CountOccurrences("aaa", ""), 0u);
  EXPECT_EQ(CountOccurrences("Aa", "a"), 1u);
}

}  // namespace
}  // namespace quill
