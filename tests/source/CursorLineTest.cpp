// The IDE's cursor position and the name it stands on.

#include "source/CursorLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

TEST(CursorLineTest, ReadsTheIdesCursorPosition) {
  EXPECT_EQ(ParseCursorPlace("12x7").line, 12U);
  EXPECT_EQ(ParseCursorPlace("12x7").column, 7U);
  EXPECT_EQ(ParseCursorPlace("12").column, 0U);
  for (const char* bad : {"", "x7", "0x1", "3x0", "3x", "3y4", "-1"}) {
    EXPECT_EQ(ParseCursorPlace(bad).line, 0U) << bad;
  }
}

TEST(CursorLineTest, FindsTheNameTheCursorStandsOnOrRightAfter) {
  struct Row {
    const char* name;
    std::string line;
    std::size_t column;
    bool utf8;
    std::string word;
  };
  // Columns count characters from 1. In x = Twice(2) the name fills columns 5 to 9, so column 10,
  // the bracket, still finds it. Read as UTF-8, the two-byte ä is one character and ab starts at
  // 5; counted by bytes, column 5 is the blank before it and no name is found.
  const std::vector<Row> rows = {
      {"right after a name at the line's end", "  Twice", 8, false, "Twice"},
      {"on its first character", "  Twice", 3, false, "Twice"},
      {"inside it", "x = Twice(2)", 7, false, "Twice"},
      {"right after it, before a bracket", "x = Twice(2)", 10, false, "Twice"},
      {"a tab is one character", "\t\tTwice", 4, false, "Twice"},
      {"a module procedure", "Stack::Push(1)", 9, false, "Stack::Push"},
      {"on the module's name", "Stack::Push(1)", 2, false, "Stack"},
      {"on blanks", "a  b", 3, false, ""},
      {"past the line's end after a blank", "Twice ", 8, false, ""},
      {"an empty line", "", 1, false, ""},
      {"UTF-8: one character per sequence", "ä : ab", 5, true, "ab"},
      {"8-bit: one character per byte", "\xE4 : ab", 5, false, "ab"},
      {"UTF-8 bytes counted one by one fall short", "ä : ab", 5, false, ""},
      {"no column given", "Twice", 0, false, ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(WordAtColumn(row.line, row.column, row.utf8), row.word) << row.name;
  }
}

}  // namespace
}  // namespace quill
