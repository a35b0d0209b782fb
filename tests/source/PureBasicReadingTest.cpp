// The two readings of a source side by side: the strict one, and the PureBasic
// one that reads as the IDE's parser does (PureBasicIDE/SourceParser.pb:
// ScanBuffer's "Case #KEYWORD_Procedure" for the header, Parser_SkipType for
// the type, Parser_GetWord for the name, Parser_SkipBraces and
// IsLineContinuation for parameters over several lines, the Module and
// DeclareModule cases for module names).

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/Session.h"
#include "source/ProcedureScanner.h"
#include "source/PureBasicStatements.h"
#include "source/ScanMachine.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Lines = std::vector<std::string>;

// One record as "StartLine+LineCount Name(Parameters)" ("()" for "(keine)"), with " shares N" when
// a line of it holds statements of others; "stop" ends the list at a stop.
std::vector<std::string> Read(const Lines& source, Syntax syntax) {
  // Each call builds its own dialogs and session, so the two readings of a source cannot influence
  // each other. The dialogs come first because the session is constructed with them.
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  for (const std::string& line : source) session.SourceLines.AddAfterCurrent(line);
  const bool complete = ScanProcedures(session.SourceLines, session.SourceProcedures,
                                       kScanIntoSource, dialogs, syntax);
  std::vector<std::string> found;
  for (const ProcedureRecord& record : session.SourceProcedures) {
    std::string text = std::to_string(record.StartLine) + "+" + std::to_string(record.LineCount) +
                       " " + record.Name + "(" +
                       (record.Parameters == "(keine)" ? "" : record.Parameters) + ")";
    if (record.SharedLine != 0) text += " shares " + std::to_string(record.SharedLine);
    found.push_back(text);
  }
  // Records completed before the stop stay in the list, so "stop" alone means that the first
  // procedure found was already left open.
  if (!complete) found.push_back("stop");
  return found;
}

// One source with the result expected from each reading, written in the form Read returns, so a
// row shows at a glance where the two differ.
struct Row {
  const char* what;
  Lines source;
  std::vector<std::string> strict;
  std::vector<std::string> pureBasic;
};

// The strict reading cuts the name between the first space and the first opening parenthesis, so
// for "Procedure .i A()" it finds ".i A", and for a tab after the type the first space lies right
// before the parenthesis and the name is empty. The PureBasic reading skips blanks and the type
// first, then takes the bare name. It also accepts keywords in any case and indentation by tabs,
// where the strict one finds no record.
TEST(PureBasicReadingTest, HeaderFormsInBothReadings) {
  // For parameters, the strict reading stops at the first closing parenthesis of the opening line,
  // so "List x.s()" ends the list early. The PureBasic reading pairs parentheses and ignores the
  // one inside the string. It also follows a comma onto the next line, dropping the comment and
  // the extra blanks: three lines become "x.l, y.l, z.l". The record has 4 lines in both readings,
  // because the continued lines lie inside the procedure anyway.
  const std::vector<Row> rows = {
      {"canonical",
       {"Procedure.l Sum(a.l, b.l)", "  ProcedureReturn a + b", "EndProcedure"},
       {"1+3 Sum(a.l, b.l)"},
       {"1+3 Sum(a.l, b.l)"}},
      {"spaces around the name",
       {"Procedure.i  Name (x)", "EndProcedure"},
       {"1+2  Name (x)"},
       {"1+2 Name(x)"}},
      {"space before the type", {"Procedure .i A()", "EndProcedure"}, {"1+2 .i A()"}, {"1+2 A()"}},
      {"tab after the type", {"Procedure.i\tA ()", "EndProcedure"}, {"1+2 ()"}, {"1+2 A()"}},
      {"string type and fixed length",
       {"Procedure$ Title()", "EndProcedure", "Procedure.s{2} Code()", "EndProcedure"},
       {"1+2 Title()", "3+2 Code()"},
       {"1+2 Title()", "3+2 Code()"}},
      {"type with a module",
       {"Procedure.Geo::Point Origin()", "EndProcedure"},
       {"1+2 Origin()"},
       {"1+2 Origin()"}},
      {"C and DLL keywords",
       {"ProcedureC A()", "EndProcedure", "ProcedureDLL B()", "EndProcedure", "ProcedureCDLL.i C()",
        "EndProcedure"},
       {"1+2 A()", "3+2 B()", "5+2 C()"},
       {"1+2 A()", "3+2 B()", "5+2 C()"}},
      {"keywords in any case",
       {"procedure a()", "ENDPROCEDURE", "PROCEDURE B()", "EndProcedure"},
       {},
       {"1+2 a()", "3+2 B()"}},
      {"tab indentation",
       {"\tProcedure Tabbed()", "\t\tDebug 1", "\tEndProcedure"},
       {},
       {"1+3 Tabbed()"}},
      {"parameters to the matching parenthesis",
       {"Procedure Fill(List x.s(), Array a.i(2), t.s = \"(\")", "EndProcedure"},
       {"1+2 Fill(List x.s()"},
       {"1+2 Fill(List x.s(), Array a.i(2), t.s = \"(\")"}},
      {"parameters continued after a comma",
       {"Procedure Move(x.l,   ; across", "\t\t\t\t  y.l,", "  z.l)", "EndProcedure"},
       {"1+4 Move()"},
       {"1+4 Move(x.l, y.l, z.l)"}},
      {"a line that does not continue ends the parameters",
       {"Procedure Broken(x.l", "  Debug x", "EndProcedure"},
       {"1+3 Broken()"},
       {"1+3 Broken(x.l)"}},
      {"no name", {"Procedure", "EndProcedure"}, {"1+2 ()"}, {"1+2 ()"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Read(row.source, Syntax::Strict), row.strict) << row.what;
    EXPECT_EQ(Read(row.source, Syntax::PureBasic), row.pureBasic) << row.what;
  }
}

TEST(PureBasicReadingTest, EndAndBodyFormsInBothReadings) {
  const std::vector<Row> rows = {
      {"EndProcedure and a tab",
       {"Procedure A()", "EndProcedure\t", "Procedure B()", "EndProcedure"},
       {"stop"},
       {"1+2 A()", "3+2 B()"}},
      {"EndProcedure and a comment",
       {"Procedure A()", "EndProcedure ; A", "x = 1"},
       {"1+3 A()"},
       {"1+2 A()"}},
      {"EndProcedure and a statement",
       {"Procedure A()", "EndProcedure : Init()"},
       {"1+2 A()"},
       {"1+2 A() shares 2"}},
      {"a statement before the opening",
       {"x = 1 : Procedure A()", "EndProcedure"},
       {},
       {"1+2 A() shares 1"}},
      {"one-line procedure",
       {"Procedure One() : ProcedureReturn 1 : EndProcedure", "Procedure.i Two():EndProcedure"},
       {"stop"},
       {"1+1 One()", "2+1 Two()"}},
      {"two procedures on one line",
       {"Procedure A() : EndProcedure : Procedure B() : EndProcedure"},
       {"1+1 A()"},
       {"1+1 A() shares 1", "1+1 B() shares 1"}},
      {"an end and an opening on one line",
       {"Procedure A()", "EndProcedure : Procedure B()", "EndProcedure"},
       {"1+3 A()"},
       {"1+2 A() shares 2", "2+2 B() shares 2"}},
      {"ProcedureReturn inside a macro",
       {"Macro Guard(x)", "  ProcedureReturn #False", "EndMacro", "Procedure A()", "EndProcedure"},
       {"stop"},
       {"4+2 A()"}},
      {"a procedure inside a macro",
       {"Macro Make(n)", "  Procedure n()", "  EndProcedure", "EndMacro"},
       {"2+2 n()"},
       {}},
      {"comments and strings",
       {"; Procedure Fake()", "Procedure A()", "  Debug \"EndProcedure\" ; EndProcedure",
        "  s$ = \"a:b\" : t$ = ~\"\\\": EndProcedure\"", "EndProcedure"},
       {"2+4 A()"},
       {"2+4 A()"}},
      {"inline assembly",
       {"Procedure A()", "  ! mov eax, 1 : EndProcedure", "EndProcedure"},
       {"1+3 A()"},
       {"1+3 A()"}},
      {"unclosed procedure stops at the next one",
       {"Procedure A()", "  Debug 1", "Procedure B()", "EndProcedure"},
       {"stop"},
       {"stop"}},
      {"unclosed last procedure runs to the end",
       {"Procedure A()", "  Debug 1"},
       {"1+2 A()"},
       {"1+2 A()"}},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Read(row.source, Syntax::Strict), row.strict) << row.what;
    EXPECT_EQ(Read(row.source, Syntax::PureBasic), row.pureBasic) << row.what;
  }
}

TEST(PureBasicReadingTest, ModuleProceduresAreNamedAfterTheirModule) {
  const Lines source = {
      "DeclareModule Stack",      // 1
      "  Declare Push(x)",        // 2
      "  Procedure NotHere()",    // 3: a declaration part holds no procedures
      "EndDeclareModule",         // 4
      "Module Stack",             // 5
      "  Procedure Push(x)",      // 6
      "  EndProcedure",           // 7
      "EndModule",                // 8
      "module Queue ; any case",  // 9
      "\tProcedure.i Push(x)",    // 10
      "\tEndProcedure",           // 11
      "EndModule",                // 12
      "Procedure Push(x)",        // 13
      "EndProcedure",             // 14
  };
  // The prefix comes from the Module part a procedure stands in and ends with EndModule, so the
  // last Push has none. The three equal names stay distinct through it.
  EXPECT_EQ(
      Read(source, Syntax::PureBasic),
      (std::vector<std::string>{"6+2 Stack::Push(x)", "10+2 Queue::Push(x)", "13+2 Push(x)"}));
  EXPECT_EQ(Read(source, Syntax::Strict), (std::vector<std::string>{"stop"}));
}

TEST(PureBasicReadingTest, TheStopNamesTheOpenProcedure) {
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  // The lower-case third line counts as an opening in this reading, so it is what stops the scan
  // while A is open.
  for (const char* line : {"Module M", "Procedure A()", "procedure B()"}) {
    session.SourceLines.AddAfterCurrent(line);
  }
  EXPECT_EQ(ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, dialogs,
                           Syntax::PureBasic),
            false);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  // The message carries the name with its module, as the record would have.
  EXPECT_EQ(dialogs.messages[0].text, UnclosedProcedureText("M::A"));
  // The scan leaves the line that stopped it current.
  EXPECT_EQ(session.SourceLines.CurrentPosition(), 3u);
}

// A canonical source: space-indented opening lines in the usual case, bare
// closing lines, no macros or modules. Both readings find the same records,
// apart from the names and parameters that the strict one cuts as it finds them.
TEST(PureBasicReadingTest, BothReadingsAgreeOnCanonicalSources) {
  // A fixed seed makes a failure repeatable. The generator's sequence is set by the C++ standard
  // and the values are reduced with a plain remainder, so the sources are the same on each
  // platform; a standard distribution would not promise that.
  std::mt19937 generator(20261225);
  auto random = [&generator] { return static_cast<std::size_t>(generator()); };
  const std::vector<std::string> openings = {"Procedure A()", "Procedure.l  B (x.l)",
                                             "  ProcedureDLL.s C(a.s, b.i)", "ProcedureC D( *p )",
                                             "    Procedure E(List l.s())"};
  // None of these may open or close a procedure in either reading. "ProcedureReturn 2" qualifies
  // because, inside a body, the strict reading objects just to the keyword followed by a space or
  // a point.
  const std::vector<std::string> bodies = {"  x = 1",
                                           "",
                                           "  ; Procedure in a comment",
                                           "  ProcedureReturn 2",
                                           "Debug \"EndProcedure\"",
                                           "  If a : b = 1 : EndIf"};
  // Nothing here may start with "Procedure", not even ProcedureReturn: outside a body the strict
  // reading would open a record for it.
  const std::vector<std::string> between = {"", "Global g", "; notes", "x = Max(1, 2)"};
  for (int source = 0; source < 200; ++source) {
    Lines lines;
    const int procedures = static_cast<int>(random() % 6);
    for (int p = 0; p < procedures; ++p) {
      for (std::size_t n = random() % 3; n > 0; --n)
        lines.push_back(between[random() % between.size()]);
      lines.push_back(openings[random() % openings.size()]);
      for (std::size_t n = random() % 4; n > 0; --n)
        lines.push_back(bodies[random() % bodies.size()]);
      // Both forms close in the strict reading, which ignores spaces around the keyword. A tab or
      // a comment here would make the readings differ.
      lines.push_back(random() % 2 == 0 ? "EndProcedure" : "  EndProcedure  ");
    }
    // About one source in four ends with an open procedure. It is the last one, so both readings
    // run it to the end instead of stopping.
    if (random() % 4 == 0) lines.push_back(openings[random() % openings.size()]);
    auto placesOf = [&](Syntax syntax) {
      test::RecordingDialogs dialogs;
      Session session(dialogs);
      for (const std::string& line : lines) session.SourceLines.AddAfterCurrent(line);
      ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, dialogs,
                     syntax);
      std::vector<ProcedureRecord> records;
      // The loop variable is a copy, so names and parameters are cleared for the comparison
      // without changing the list. They must go because "Procedure.l  B (x.l)" is named " B " by
      // the strict reading and "B" by the other.
      for (ProcedureRecord record : session.SourceProcedures) {
        record.Name.clear();
        record.Parameters.clear();
        records.push_back(record);
      }
      return records;
    };
    EXPECT_EQ(placesOf(Syntax::Strict), placesOf(Syntax::PureBasic)) << "source " << source;
  }
}

TEST(PureBasicReadingTest, LineContinuationAsTheIdeReadsIt) {
  struct Case {
    std::string code;
    bool continues;
  };
  // Blanks behind the operator are ignored, so "+" and a tab continues. And, Or and XOr count in
  // any case but just as whole words: "Band" and "Sandor" end in the same letters and do not
  // continue. A trailing minus does not continue either.
  const std::vector<Case> cases = {
      {"Foo(a,", true},   {"x = a |", true},   {"x = a +\t", true},   {"If a And", true},
      {"If a or", true},  {"If a XOR ", true}, {"x = a", false},      {"x = Band", false},
      {"x = a -", false}, {"", false},         {"x = Sandor", false},
  };
  for (const Case& c : cases) EXPECT_EQ(EndsInContinuation(c.code), c.continues) << c.code;
}

}  // namespace
}  // namespace quill
