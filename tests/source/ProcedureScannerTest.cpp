/*
 * Drives ScanProcedures over small sources held in memory and checks the records it cuts out of
 * them. A test loads lines into the session, scans them into the source list or the library list,
 * then compares the records, the current positions and the dialogs that were shown. The two
 * targets differ: a scan into the source list replaces its contents, while a scan into the library
 * appends. The tables also call the line tests directly, since those decide where a record starts,
 * ends or is left open. Loops rescan within one session, so lines, lists and messages carry over
 * from row to row unless they are reset.
 */
#include "source/ProcedureScanner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/Session.h"
#include "support/TestSupport.h"

namespace quill {

// Readable failure output for whole records; internal, so other test files may
// have their own.
static void PrintTo(const ProcedureRecord& record, std::ostream* os) {
  *os << "{StartLine " << record.StartLine << ", LineCount " << record.LineCount << ", Name \""
      << record.Name << "\", Parameters \"" << record.Parameters << "\", Code "
      << ::testing::PrintToString(record.Code()) << ", Description \"" << record.Description
      << "\", Block " << record.BlockFirstLine << "+" << record.BlockLineCount << "}";
}

namespace {

using Lines = std::vector<std::string>;

// A new fixture object is built for each test, so records and messages never leak from one test
// into another, just between the passes of a loop inside one.
class ProcedureScannerTest : public ::testing::Test {
 protected:
  void SetSource(const Lines& lines) {
    // Without the clearing, the second row of a looping test would be scanned behind the lines of
    // the first. Each added line becomes the current one, so inserting after the current line
    // keeps the given order and ends on the last line.
    session.SourceLines.Clear();
    for (const auto& line : lines) session.SourceLines.AddAfterCurrent(line);
  }

  std::vector<std::string> Names(const ProcedureList& list) {
    std::vector<std::string> names;
    for (const auto& record : list) names.push_back(record.Name);
    return names;
  }

  // Gives a filler record for tests that look at which records survive a scan. It sets no
  // StartLine and no block fields, so it suits comparisons by name rather than comparisons with a
  // scanned record.
  ProcedureRecord LibraryRecord(const std::string& name) {
    ProcedureRecord record;
    record.Name = name;
    record.Parameters = "(keine)";
    record.SetCode("Procedure " + name + "()\rEndProcedure");
    record.LineCount = 2;
    return record;
  }

  // Must stay declared before the session: members are built in this order, and the session is
  // constructed with these dialogs. The same order lets the session be destroyed first.
  test::RecordingDialogs dialogs;
  Session session{dialogs};
};

// No syntax is passed to the scan here or elsewhere in this fixture, and the results are those of
// the strict reading.
TEST_F(ProcedureScannerTest, WorkedExampleGivesTheWholeRecordByteForByte) {
  SetSource({"EnableExplicit", "", "; sums", "Procedure.l Sum(a.l, b.l)", "  ProcedureReturn a + b",
             "EndProcedure", "Debug Sum(1, 2)"});

  EXPECT_EQ(ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource,
                           session.dialogs),
            true);

  ProcedureRecord expected;
  expected.StartLine = 4;
  expected.LineCount = 3;
  expected.Name = "Sum";
  expected.Parameters = "a.l, b.l";
  // The lines are joined with a CR between them and none after the last.
  expected.SetCode("Procedure.l Sum(a.l, b.l)\r  ProcedureReturn a + b\rEndProcedure");
  // For a scan into the source list, the block repeats the record's own place in SourceLines.
  expected.BlockFirstLine = 4;
  expected.BlockLineCount = 3;
  ASSERT_EQ(session.SourceProcedures.Count(), 1u);
  EXPECT_EQ(session.SourceProcedures.At(0), expected);
  // Positions count from 1 while At counts from 0, so the single record is At(0) and position 1.
  EXPECT_EQ(session.SourceProcedures.CurrentPosition(), 1u);
  EXPECT_EQ(dialogs.messages.size(), 0u);
  // The source itself is untouched; the walk leaves its last line current.
  EXPECT_EQ(session.SourceLines.Count(), 7u);
  EXPECT_EQ(session.SourceLines.At(4), "  ProcedureReturn a + b");
  EXPECT_EQ(session.SourceLines.CurrentPosition(), 7u);
}

TEST_F(ProcedureScannerTest, NameAndParametersAreCutFromTheOpeningLine) {
  struct Row {
    const char* name;
    std::string opening;
    std::string expectedName;
    std::string expectedParameters;
  };
  // The name runs from behind the first space after the indentation to the first opening
  // parenthesis, with nothing trimmed: two spaces after the keyword leave " Foo". Without a space
  // it starts at the keyword itself; without an opening parenthesis it is empty. The parameters
  // end at the first closing parenthesis found behind the opening one, which is why "Foo)(a)"
  // still gives "a". The text "(keine)" stands both for empty parentheses and for a missing one.
  const std::vector<Row> rows = {
      {"no parameters", "Procedure Init()", "Init", "(keine)"},
      {"two parameters", "Procedure Foo(a.l, b.s)", "Foo", "a.l, b.s"},
      {"spaces inside the parentheses stay", "Procedure Foo( a )", "Foo", " a "},
      {"space before the parenthesis stays in the name", "Procedure Foo (a)", "Foo ", "a"},
      {"two spaces after the keyword", "Procedure  Foo(a)", " Foo", "a"},
      {"no parentheses", "Procedure Foo", "", "(keine)"},
      {"no closing parenthesis", "Procedure Foo(a", "Foo", "(keine)"},
      {"first closing parenthesis decides", "Procedure Foo() ; (x)", "Foo", "(keine)"},
      {"return type ends at the first space", "Procedure.s Title(*Item.Article)", "Title",
       "*Item.Article"},
      {"indented opening line", "   Procedure.l Max(a, b)", "Max", "a, b"},
      {"DLL keyword", "ProcedureDLL.l Exported(x.l)", "Exported", "x.l"},
      {"no space at all", "Procedure(x)", "Procedure", "x"},
      {"closing parenthesis before the opening one", "Procedure Foo)(a)", "Foo)", "a"},
      {"tab after the name stays in the name", "Procedure Foo\t(a)", "Foo\t", "a"},
  };
  for (const Row& row : rows) {
    SetSource({row.opening, "EndProcedure"});
    ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, session.dialogs);
    // A count of 1 in each pass also shows that a scan into the source list drops the record of
    // the row before. The assertion stops the test before At(0) could be read from an empty list.
    ASSERT_EQ(session.SourceProcedures.Count(), 1u) << row.name;
    EXPECT_EQ(session.SourceProcedures.At(0).Name, row.expectedName) << row.name;
    EXPECT_EQ(session.SourceProcedures.At(0).Parameters, row.expectedParameters) << row.name;
  }
}

TEST_F(ProcedureScannerTest, LineTestsLookAtSpacesOnlyAndAreCaseSensitive) {
  struct Row {
    std::string line;
    bool opening, closing, nestedOpening;
  };
  // An opening line needs just the prefix "Procedure" after leading spaces, so "ProcedureReturn x"
  // passes. The nested test is narrower and wants a space or a point right behind the keyword,
  // which keeps ProcedureReturn and ProcedureDLL legal inside a body. A closing line must be
  // exactly "EndProcedure" once the spaces around it are gone; a tab or a comment spoils it.
  const std::vector<Row> rows = {
      {"Procedure Foo()", true, false, true},
      {"  Procedure.s Foo()", true, false, true},
      {"ProcedureDLL Foo()", true, false, false},
      {"ProcedureReturn x", true, false, false},
      {"Procedure", true, false, false},
      {"Procedur", false, false, false},
      {"\tProcedure Foo()", false, false, false},
      {"procedure Foo()", false, false, false},
      {"; Procedure Foo()", false, false, false},
      {"EndProcedure", false, true, false},
      {"  EndProcedure   ", false, true, false},
      {"EndProcedure ; done", false, false, false},
      {"EndProcedure\t", false, false, false},
      {"\tEndProcedure", false, false, false},
      {"endprocedure", false, false, false},
      {"", false, false, false},
      {"   ", false, false, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(IsOpeningLine(row.line), row.opening) << '"' << row.line << '"';
    EXPECT_EQ(IsClosingLine(row.line), row.closing) << '"' << row.line << '"';
    EXPECT_EQ(IsNestedOpeningLine(row.line), row.nestedOpening) << '"' << row.line << '"';
  }
}

TEST_F(ProcedureScannerTest, OnlyLinesThatOpenAProcedureStartARecord) {
  SetSource({
      "\tProcedure Tabbed()",     // 1: a tab is no indentation here
      "\tEndProcedure",           // 2
      "procedure lower()",        // 3
      "; Procedure Commented()",  // 4
      "  Procedure Indented()",   // 5
      "  EndProcedure",           // 6
  });
  ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, session.dialogs);

  ASSERT_EQ(session.SourceProcedures.Count(), 1u);
  const ProcedureRecord& record = session.SourceProcedures.At(0);
  EXPECT_EQ(record.Name, "Indented");
  EXPECT_EQ(record.StartLine, 5);
  // The indentation is ignored when the line is tested but kept in the code.
  EXPECT_EQ(record.Code(), "  Procedure Indented()\r  EndProcedure");
}

TEST_F(ProcedureScannerTest, BodyTakesEveryLineUpToARealClosingLine) {
  SetSource({
      "Procedure Outer()",     // 1
      "  ProcedureReturn 1",   // 2
      "ProcedureDLL Inner()",  // 3: no error inside a procedure
      "EndProcedure ; first",  // 4: carries a comment, does not close
      "EndProcedure\t",        // 5: carries a tab, does not close
      "  EndProcedure  ",      // 6: closes
      "x = 1",                 // 7
      "Procedure Second(a)",   // 8
      "EndProcedure",          // 9
  });
  ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, session.dialogs);

  ASSERT_EQ(session.SourceProcedures.Count(), 2u);
  const ProcedureRecord& outer = session.SourceProcedures.At(0);
  EXPECT_EQ(outer.StartLine, 1);
  EXPECT_EQ(outer.LineCount, 6);
  EXPECT_EQ(outer.Code(),
            "Procedure Outer()\r  ProcedureReturn 1\rProcedureDLL Inner()\rEndProcedure ; "
            "first\rEndProcedure\t\r  EndProcedure  ");
  const ProcedureRecord& second = session.SourceProcedures.At(1);
  EXPECT_EQ(second.StartLine, 8);
  EXPECT_EQ(second.LineCount, 2);
  EXPECT_EQ(second.BlockFirstLine, 8);
  EXPECT_EQ(second.BlockLineCount, 2);
  EXPECT_EQ(session.SourceProcedures.CurrentPosition(), 2u);
}

TEST_F(ProcedureScannerTest, LastProcedureUnclosedRunsToTheEndWithoutAMessage) {
  SetSource({"Procedure A()", "EndProcedure", "", "Procedure B()", "  Debug 1", "; end"});

  EXPECT_EQ(ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource,
                           session.dialogs),
            true);

  ASSERT_EQ(session.SourceProcedures.Count(), 2u);
  EXPECT_EQ(session.SourceProcedures.At(1).StartLine, 4);
  EXPECT_EQ(session.SourceProcedures.At(1).LineCount, 3);
  EXPECT_EQ(session.SourceProcedures.At(1).Code(), "Procedure B()\r  Debug 1\r; end");
  EXPECT_EQ(dialogs.messages.size(), 0u);
}

TEST_F(ProcedureScannerTest, NestedOpeningLineShowsTheErrorAndDropsTheOpenRecord) {
  struct Row {
    const char* name;
    std::string nestedOpening;
  };
  for (const Row& row : {Row{"keyword and space", "Procedure Third()"},
                         Row{"keyword and point", "  Procedure.s Third()"}}) {
    SetSource({"Procedure First()", "EndProcedure", "Procedure Unclosed(x)", "  Debug x",
               row.nestedOpening, "EndProcedure", "Procedure Never()", "EndProcedure"});
    // A record from before the scan shows that the source list is emptied even when the scan then
    // fails.
    session.SourceProcedures.AddAfterCurrent(LibraryRecord("Stale"));
    // The recorder collects messages across both rows; without this the second row would count
    // two.
    dialogs.messages.clear();

    EXPECT_EQ(ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource,
                             session.dialogs),
              false)
        << row.name;

    // The record finished before the error is kept and becomes the current one; the one that was
    // open is gone.
    EXPECT_EQ(Names(session.SourceProcedures), (std::vector<std::string>{"First"})) << row.name;
    EXPECT_EQ(session.SourceProcedures.CurrentPosition(), 1u) << row.name;
    ASSERT_EQ(dialogs.messages.size(), 1u) << row.name;
    const test::ShownMessage& shown = dialogs.messages[0];
    EXPECT_EQ(shown.title, "Fehler!");
    EXPECT_EQ(shown.text,
              "Prozedur \"Unclosed\" ist nicht mit \"EndProcedure\" abgeschlossen "
              "worden.\r\rEinlesevorgang abgebrochen.");
    EXPECT_EQ(shown.icon, Icon::Error);
    EXPECT_EQ(shown.buttons, Buttons::Ok);
  }
}

TEST_F(ProcedureScannerTest, NestedOpeningAsFirstFoundRecordLeavesNoneCurrent) {
  SetSource({"Procedure Broken()", "Procedure Next()", "EndProcedure"});
  EXPECT_EQ(ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource,
                           session.dialogs),
            false);
  // Dropping the open record leaves the list empty, and position 0 then means that no record is
  // current.
  EXPECT_EQ(session.SourceProcedures.Count(), 0u);
  EXPECT_EQ(session.SourceProcedures.CurrentPosition(), 0u);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The first 18 characters are the word, a space, the quoted name and the space behind it, enough
  // to show which procedure is named.
  EXPECT_EQ(dialogs.messages[0].text.substr(0, 18), "Prozedur \"Broken\" ");
}

TEST_F(ProcedureScannerTest, LibraryTargetAppendsBehindTheExistingRecords) {
  session.LibraryProcedures.AddAfterCurrent(LibraryRecord("Kept1"));
  session.LibraryProcedures.AddAfterCurrent(LibraryRecord("Kept2"));
  session.LibraryProcedures.MoveToIndex(0);  // appending must not depend on the current record
  session.SourceProcedures.AddAfterCurrent(LibraryRecord("SourceStays"));

  SetSource({"Procedure A()", "EndProcedure", "Procedure B(x)", "EndProcedure"});
  EXPECT_EQ(ScanProcedures(session.SourceLines, session.LibraryProcedures, kScanIntoLibrary,
                           session.dialogs),
            true);
  SetSource({"", "Procedure C()", "EndProcedure", "Procedure Open()", "Procedure.l D()"});
  EXPECT_EQ(ScanProcedures(session.SourceLines, session.LibraryProcedures, kScanIntoLibrary,
                           session.dialogs),
            false);

  EXPECT_EQ(Names(session.LibraryProcedures),
            (std::vector<std::string>{"Kept1", "Kept2", "A", "B", "C"}));
  EXPECT_EQ(session.LibraryProcedures.CurrentPosition(), 5u);
  const ProcedureRecord& c = session.LibraryProcedures.At(4);
  EXPECT_EQ(c.StartLine, 2);
  EXPECT_EQ(c.LineCount, 2);
  // Library records have no lines in SourceLines.
  EXPECT_EQ(c.BlockFirstLine, 0);
  EXPECT_EQ(c.BlockLineCount, 0);
  // A library scan leaves the source list alone, even one that holds records from elsewhere.
  EXPECT_EQ(Names(session.SourceProcedures), (std::vector<std::string>{"SourceStays"}));
}

TEST_F(ProcedureScannerTest, SourceWithoutProceduresEmptiesSourceListAndLeavesLibrary) {
  session.SourceProcedures.AddAfterCurrent(LibraryRecord("Old"));
  session.LibraryProcedures.AddAfterCurrent(LibraryRecord("Kept"));

  // The first source has no lines and the second has lines but no opening one. Both count as
  // complete scans and return true. A commented opening and a stray closing line produce neither a
  // record nor a message.
  for (const Lines& source : {Lines{}, Lines{"Debug 1", "; Procedure X()", "EndProcedure"}}) {
    SetSource(source);
    EXPECT_EQ(ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource,
                             session.dialogs),
              true);
    EXPECT_EQ(session.SourceProcedures.Count(), 0u);
    EXPECT_EQ(ScanProcedures(session.SourceLines, session.LibraryProcedures, kScanIntoLibrary,
                             session.dialogs),
              true);
    EXPECT_EQ(Names(session.LibraryProcedures), (std::vector<std::string>{"Kept"}));
    EXPECT_EQ(session.SourceLines.Count(), source.size());
  }
}

}  // namespace
}  // namespace quill
