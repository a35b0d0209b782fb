#include "library/LineList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Environment.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

// Every way a line may end, and a last line without an end.
using namespace std::string_view_literals;
constexpr std::string_view kMixedFile =
    "Procedure A()\r\n  x = 1\n  y = 2\rEndProcedure\r\n\0tail"sv;

TEST(LineListTest, SplitLinesViewIntoOneBlockWithOneCrBetweenTwoLines) {
  LineList lines;
  SplitSourceLines(kMixedFile, lines);
  const std::vector<std::string> expected = {"Procedure A()", "  x = 1", "  y = 2",
                                             "EndProcedure",  "",        "tail"};
  ASSERT_EQ(std::vector<std::string>(lines.begin(), lines.end()), expected);
  EXPECT_EQ(lines.CurrentIndex(), 5);
  for (std::size_t i = 1; i < lines.Count(); ++i) {
    EXPECT_EQ(lines.At(i).data(), lines.At(i - 1).data() + lines.At(i - 1).size() + 1) << i;
  }

  // A procedure's code is a view of its lines, not a copy.
  const StoredText code = CodeOfLines(lines, 0, 3, 0);
  EXPECT_TRUE(code.IsView());
  EXPECT_EQ(code.View(), "Procedure A()\r  x = 1\r  y = 2\rEndProcedure");
  EXPECT_EQ(code.View().data(), lines.At(0).data());
  EXPECT_EQ(CodeOfLines(lines, 0, 0, 10).View(), "A()");
}

TEST(LineListTest, CodeAcrossLinesOfDifferentBlocksIsJoinedAsItsOwnText) {
  LineList lines;
  SplitSourceLines("Procedure A()\r\nEndProcedure\r\n", lines);
  ASSERT_EQ(lines.Count(), 2u);
  lines.MoveToIndex(0);
  lines.AddRunAfterCurrent({"  Debug 1", "  Debug 2"});
  lines.ReplaceLine(3, "EndProcedure ; edited");

  const StoredText code = CodeOfLines(lines, 0, 3, 0);
  EXPECT_FALSE(code.IsView());
  EXPECT_EQ(code.View(), "Procedure A()\r  Debug 1\r  Debug 2\rEndProcedure ; edited");
  // The added lines are one block of their own, joined by CR as well.
  EXPECT_TRUE(CodeOfLines(lines, 1, 2, 0).IsView());

  // A copy of the list keeps the bytes its lines view into.
  LineList copy = lines;
  lines.Clear();
  EXPECT_EQ(copy.At(2), "  Debug 2");
  EXPECT_EQ(code.View(), "Procedure A()\r  Debug 1\r  Debug 2\rEndProcedure ; edited");
}

// A line is 8 bytes in the list; one of 16 MiB or more has its length in the
// list's table instead. Either way it reads back whole, as a view of the
// bytes it stands in, through a split, an added run and a replacement.
TEST(LineListTest, LinesOfEveryLengthReadBackWhole) {
  for (const std::size_t length : {LineSpan::kLongLength - 1, LineSpan::kLongLength}) {
    const std::string longLine(length, 'x');
    LineList lines;
    SplitSourceLines("a\r\n" + longLine + "\nb", lines);
    ASSERT_EQ(lines.Count(), 3u) << length;
    EXPECT_EQ(lines.At(1).size(), length);
    EXPECT_EQ(lines.At(2), "b");
    const StoredText code = CodeOfLines(lines, 0, 2, 0);
    EXPECT_TRUE(code.IsView());
    EXPECT_EQ(code.View().size(), length + 4);

    lines.MoveToIndex(0);
    lines.AddRunAfterCurrent({longLine + "y", "c"});
    EXPECT_EQ(lines.At(1).size(), length + 1);
    EXPECT_EQ(lines.At(2), "c");
    EXPECT_EQ(lines.At(3).size(), length);
    // A view of bytes the list keeps is taken as it is.
    lines.ReplaceLine(0, lines.At(3).substr(1));
    EXPECT_EQ(lines.At(0).size(), length - 1);
    EXPECT_EQ(lines.At(0).data(), lines.At(3).data() + 1);
    EXPECT_EQ(lines.At(4), "b");
  }
}

}  // namespace
}  // namespace quill
