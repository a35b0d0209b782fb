/*
 * Checks InsertProcedureText and DeleteSourceLines in two ways: against tables of expected lines,
 * and against slow versions that change the list one element at a time. ListOf turns plain strings
 * into a LineList, the edit runs on the session's SourceLines, and Items turns the result back for
 * comparison. The current element is part of the result, since two lists with equal lines can
 * still stand at different places.
 */
#include "source/SourceEditing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Session.h"
#include "source/SourceLines.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Lines = std::vector<std::string>;

const Lines kFiveLines = {"L1", "L2", "L3", "L4", "L5"};

// Each added line becomes the current one, so the next goes behind it and the order of the items
// is kept.
LineList ListOf(const Lines& items) {
  LineList list;
  for (const auto& item : items) list.AddAfterCurrent(item);
  return list;
}

Lines Items(const LineList& list) {
  return {list.begin(), list.end()};
}

// LineCount stays 2 whatever the code holds, which fits the default text only. The insert tests
// still expect one line per piece of code, so the block must come from the text and not from this
// count.
ProcedureRecord RecordAt(std::int32_t startLine, std::string code = "Procedure P()\rEndProcedure") {
  ProcedureRecord record;
  record.StartLine = startLine;
  record.SetCode(std::move(code));
  record.LineCount = 2;
  return record;
}

// The editing operations done one element at a time, by the list operations
// alone; the real ones move whole runs and must end in the same state.
void InsertOneByOne(LineList& lines, const ProcedureRecord& record, int after) {
  lines.MoveToIndex(static_cast<std::ptrdiff_t>(record.StartLine) - 1);
  if (after != 0) {
    lines.AddAfterCurrent();
  } else {
    lines.InsertBeforeCurrent();
  }
  std::string piece;
  for (const char c : record.Code()) {
    if (c == '\r') {
      lines.AddAfterCurrent(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  // The text behind the last CR has no CR of its own to push it out. Adding it even when empty
  // gives empty code one empty line, and "A\r\rB" gives A, an empty line and B.
  lines.AddAfterCurrent(piece);
  lines.AddAfterCurrent();
}

void DeleteOneByOne(LineList& lines, int firstLine, int lineCount) {
  if (firstLine < 1) return;
  lines.MoveToIndex(firstLine - 1);
  // The move has already happened here, so a start past the end deletes nothing but may still
  // change the current element, which the comparison looks at.
  if (static_cast<std::size_t>(firstLine) > lines.Count()) return;
  for (int i = 0; i < lineCount; ++i) {
    // Both facts must be read before the deletion, which changes the current element and the
    // count.
    const bool wasFirst = lines.CurrentIndex() == 0;
    const bool hasFollower = lines.CurrentPosition() < lines.Count();
    lines.DeleteCurrent();
    if (!hasFollower) return;
    if (!wasFirst) lines.MoveNext();
  }
}

class SourceEditingTest : public ::testing::Test {
 protected:
  test::RecordingDialogs dialogs;
  Session session{dialogs};
};

TEST_F(SourceEditingTest, InsertPlacesTheBlockBeforeOrAfterTheLine) {
  struct Row {
    const char* name;
    Lines source;
    std::int32_t startLine;
    int after;
    Lines expected;
    std::size_t currentAfter;
  };
  const std::vector<Row> rows = {
      {"before line 3",
       kFiveLines,
       3,
       0,
       {"L1", "L2", "", "Procedure P()", "EndProcedure", "", "L3", "L4", "L5"},
       6},
      {"after line 3",
       kFiveLines,
       3,
       1,
       {"L1", "L2", "L3", "", "Procedure P()", "EndProcedure", "", "L4", "L5"},
       7},
      {"line 0 goes to the front",
       kFiveLines,
       0,
       0,
       {"", "Procedure P()", "EndProcedure", "", "L1", "L2", "L3", "L4", "L5"},
       4},
      {"line 0 after goes to the front too",
       kFiveLines,
       0,
       1,
       {"", "Procedure P()", "EndProcedure", "", "L1", "L2", "L3", "L4", "L5"},
       4},
      {"before line 1",
       kFiveLines,
       1,
       0,
       {"", "Procedure P()", "EndProcedure", "", "L1", "L2", "L3", "L4", "L5"},
       4},
      {"after one past the last line appends",
       kFiveLines,
       6,
       1,
       {"L1", "L2", "L3", "L4", "L5", "", "Procedure P()", "EndProcedure", ""},
       9},
      {"before a line past the end goes before the last line",
       kFiveLines,
       9,
       0,
       {"L1", "L2", "L3", "L4", "", "Procedure P()", "EndProcedure", "", "L5"},
       8},
      {"into an empty source", {}, 4, 1, {"", "Procedure P()", "EndProcedure", ""}, 4},
  };
  for (const Row& row : rows) {
    session.SourceLines = ListOf(row.source);
    InsertProcedureText(session.SourceLines, RecordAt(row.startLine), row.after);
    EXPECT_EQ(Items(session.SourceLines), row.expected) << row.name;
    EXPECT_EQ(session.SourceLines.CurrentPosition(), row.currentAfter) << row.name;
  }
}

TEST_F(SourceEditingTest, CodeIsCutAtEveryCrAndNowhereElse) {
  struct Row {
    const char* name;
    std::string code;
    Lines block;
  };
  // Code with n CRs has n + 1 pieces, and the two empty lines around them make n + 3: "A\rB\r" has
  // two CRs and gives five lines.
  const std::vector<Row> rows = {
      {"trailing CR gives an extra empty line", "A\rB\r", {"", "A", "B", "", ""}},
      {"empty code gives three empty lines", "", {"", "", ""}},
      {"leading and doubled CR give empty pieces", "\rA\r\rB", {"", "", "A", "", "B", ""}},
      {"an LF stays inside its line", "A\nB\rC", {"", "A\nB", "C", ""}},
  };
  for (const Row& row : rows) {
    session.SourceLines.Clear();
    InsertProcedureText(session.SourceLines, RecordAt(0, row.code), 0);
    EXPECT_EQ(Items(session.SourceLines), row.block) << row.name;
  }
}

TEST_F(SourceEditingTest, DeleteRemovesTheLinesThatExist) {
  struct Row {
    int firstLine;
    int lineCount;
    Lines left;
    int removed;
  };
  const std::vector<Row> rows = {
      {1, 3, {"L4", "L5"}, 3},
      {2, 2, {"L1", "L4", "L5"}, 2},
      {4, 3, {"L1", "L2", "L3"}, 2},
      {1, 5, {}, 5},
      {5, 1, {"L1", "L2", "L3", "L4"}, 1},
      {6, 1, kFiveLines, 0},
      {0, 2, kFiveLines, 0},
      {-1, 3, kFiveLines, 0},
      {2, 0, kFiveLines, 0},
      {2, -4, kFiveLines, 0},
  };
  for (const Row& row : rows) {
    session.SourceLines = ListOf(kFiveLines);
    const int removed = DeleteSourceLines(session.SourceLines, row.firstLine, row.lineCount);
    EXPECT_EQ(Items(session.SourceLines), row.left) << row.firstLine << ", " << row.lineCount;
    EXPECT_EQ(removed, row.removed) << row.firstLine << ", " << row.lineCount;
  }
}

TEST_F(SourceEditingTest, InsertThenDeleteOfTheBlockRestoresTheSource) {
  for (std::int32_t startLine = 1; startLine <= 5; ++startLine) {
    for (const std::string code : {"Procedure P()\rEndProcedure", "Procedure Q()\r  x\r\rEnd"}) {
      session.SourceLines = ListOf(kFiveLines);
      ProcedureRecord record = RecordAt(startLine, code);
      record.LineCount = static_cast<std::int32_t>(std::count(code.begin(), code.end(), '\r') + 1);
      InsertProcedureText(session.SourceLines, record, 0);
      // Inserting before startLine gives the block's first line that very number, so the same
      // number finds it again. The 2 stands for the empty lines around the code: the second text
      // has three CRs, so 4 lines and a block of 6.
      EXPECT_EQ(DeleteSourceLines(session.SourceLines, startLine, record.LineCount + 2),
                record.LineCount + 2);
      EXPECT_EQ(Items(session.SourceLines), kFiveLines) << startLine;
    }
  }
}

TEST_F(SourceEditingTest, BulkEditsEndLikeOneListOperationPerLine) {
  for (std::size_t size = 0; size <= kFiveLines.size(); ++size) {
    const Lines source(kFiveLines.begin(), kFiveLines.begin() + static_cast<std::ptrdiff_t>(size));
    // Starts run from below the list to past its end for each size from 0 to 5, which makes 6 * 9
    // * 2 = 108 inserts.
    for (std::int32_t startLine = -1; startLine <= 7; ++startLine) {
      for (const int after : {0, 1}) {
        SCOPED_TRACE("insert into " + std::to_string(size) + " lines at " +
                     std::to_string(startLine) + ", after " + std::to_string(after));
        LineList expected = ListOf(source);
        InsertOneByOne(expected, RecordAt(startLine, "A\r\rB"), after);
        session.SourceLines = ListOf(source);
        InsertProcedureText(session.SourceLines, RecordAt(startLine, "A\r\rB"), after);
        EXPECT_EQ(Items(session.SourceLines), Items(expected));
        EXPECT_EQ(session.SourceLines.CurrentIndex(), expected.CurrentIndex());
      }
    }
    for (int firstLine = -1; firstLine <= 7; ++firstLine) {
      for (int lineCount = -1; lineCount <= 6; ++lineCount) {
        SCOPED_TRACE("delete from " + std::to_string(size) + " lines at " +
                     std::to_string(firstLine) + ", " + std::to_string(lineCount));
        LineList expected = ListOf(source);
        DeleteOneByOne(expected, firstLine, lineCount);
        session.SourceLines = ListOf(source);
        DeleteSourceLines(session.SourceLines, firstLine, lineCount);
        EXPECT_EQ(Items(session.SourceLines), Items(expected));
        EXPECT_EQ(session.SourceLines.CurrentIndex(), expected.CurrentIndex());
      }
    }
  }
}

}  // namespace
}  // namespace quill
