/*
 * Checks that a UTF-8 byte order mark stays part of the first source line in memory and on disk,
 * while scanning, inserting and deleting treat the text behind it as the line's real start. The
 * fixture holds one session whose source list SetSource refills; the code under test works on that
 * list, and SourceText copies it out to be compared whole. One case goes through a temporary file
 * instead, to compare bytes.
 */
#include "source/ByteOrderMark.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceEditing.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Lines = std::vector<std::string>;

// A char array, so the uses below add it to a std::string: two char pointers cannot be added.
constexpr char kMark[] = "\xEF\xBB\xBF";

class ByteOrderMarkTest : public ::testing::Test {
 protected:
  ByteOrderMarkTest() { session.ProgramDir = dir.dir(); }

  void SetSource(const Lines& lines) {
    session.SourceLines.Clear();
    for (const auto& line : lines) session.SourceLines.AddAfterCurrent(line);
  }

  Lines SourceText() const { return Lines(session.SourceLines.begin(), session.SourceLines.end()); }

  test::TempDir dir;
  test::RecordingDialogs dialogs;
  // Members are built in the order declared, so dialogs has to stand above the session that takes
  // it.
  Session session{dialogs};
};

// The PureBasic editor saves UTF-8 sources with the mark, so a procedure on
// the first line is the usual case, not a corner.
TEST_F(ByteOrderMarkTest, TheLineTestsLookPastTheMarkOnLineOneOnly) {
  struct Row {
    const char* name;
    Lines source;
    std::vector<std::string> names;
  };
  const std::vector<Row> rows = {
      {"opening line", {kMark + std::string("Procedure A()"), "EndProcedure"}, {"A"}},
      {"indented opening line", {kMark + std::string("  Procedure B(x)"), "EndProcedure"}, {"B"}},
      {"a line that only opens after the mark",
       {kMark + std::string("ProcedureDLL C()"), "EndProcedure", "Procedure D()", "EndProcedure"},
       {"C", "D"}},
      {"the mark on a later line is text",
       {"", kMark + std::string("Procedure E()"), "EndProcedure"},
       {}},
  };
  for (const Row& row : rows) {
    SetSource(row.source);
    ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, dialogs);
    std::vector<std::string> names;
    for (const auto& record : session.SourceProcedures) names.push_back(record.Name);
    EXPECT_EQ(names, row.names) << row.name;
    EXPECT_EQ(SourceText(), row.source) << row.name << ": the scan changes no line";
  }
  SetSource({kMark + std::string("Procedure A()"), "EndProcedure"});
  ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, dialogs);
  ASSERT_EQ(session.SourceProcedures.Count(), 1u);
  EXPECT_EQ(session.SourceProcedures.At(0).StartLine, 1);
  EXPECT_EQ(session.SourceProcedures.At(0).Code(), "Procedure A()\rEndProcedure");
}

TEST_F(ByteOrderMarkTest, TheMarkIsLoadedAndWrittenBackUnchanged) {
  const std::string file = dir.file("main.pb");
  test::WriteFileBytes(file, kMark + std::string("Procedure A()\r\nEndProcedure\r\n"));
  ASSERT_EQ(LoadSource(session.SourceLines, session.Env(), file), 1);
  EXPECT_EQ(session.SourceLines.At(0), kMark + std::string("Procedure A()"));
  ASSERT_EQ(WriteSource(session.SourceLines, session.Env(), file), 1);
  EXPECT_EQ(test::ReadFileBytes(file), kMark + std::string("Procedure A()\r\nEndProcedure\r\n"));
}

TEST_F(ByteOrderMarkTest, EditsAtTheFrontKeepTheMarkInFront) {
  const std::string opening = kMark + std::string("Procedure A()");
  ProcedureRecord block;
  block.SetCode("Procedure N()\rEndProcedure");

  SetSource({opening, "EndProcedure"});
  block.StartLine = 1;
  InsertProcedureText(session.SourceLines, block, 0);
  EXPECT_EQ(SourceText(),
            (Lines{kMark, "Procedure N()", "EndProcedure", "", "Procedure A()", "EndProcedure"}));

  SetSource({opening, "EndProcedure"});
  block.StartLine = 0;
  InsertProcedureText(session.SourceLines, block, 0);
  EXPECT_EQ(SourceText().front(), kMark);

  SetSource({opening, "EndProcedure", "Debug 1"});
  // Lines count from 1, so this takes the first two of three; the mark they carried passes to
  // Debug 1, now the first line.
  EXPECT_EQ(DeleteSourceLines(session.SourceLines, 1, 2), 2);
  EXPECT_EQ(SourceText(), (Lines{kMark + std::string("Debug 1")}));

  // Further down, nothing moves.
  SetSource({opening, "EndProcedure", "Debug 1"});
  EXPECT_EQ(DeleteSourceLines(session.SourceLines, 3, 1), 1);
  EXPECT_EQ(SourceText(), (Lines{opening, "EndProcedure"}));
}

}  // namespace
}  // namespace quill
