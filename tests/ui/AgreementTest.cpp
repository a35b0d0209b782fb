// The desktop program and quillstash-cli through the same core: the same
// search hits in the same order, the same places and refusals for ">>" and
// insert, the same record for "<<" and add. Each table runs the desktop
// program's path on the scripted toolkit and the command on the same files.

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "cli/CliRunner.h"
#include "library/ListMask.h"
#include "source/SourceBuffer.h"
#include "source/SourceLines.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;

// The names in the order the command prints them (its second column).
Lines PrintedNames(const std::string& out) {
  Lines names;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    const auto first = line.find('\t');
    names.push_back(line.substr(first + 1, line.find('\t', first + 1) - first - 1));
  }
  return names;
}

// A message box's text as the command prints it: a CR is a line break.
std::string AsPrinted(std::string text) {
  for (char& c : text) {
    if (c == '\r') c = '\n';
  }
  return text;
}

Lines LinesOf(const std::string& bytes) {
  LineList lines;
  SplitSourceLines(bytes, lines);
  return {lines.begin(), lines.end()};
}

// The lines before the editor's settings block.
Lines CodeLines(Lines lines) {
  const auto options = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
    return line.starts_with("; IDE Options = ");
  });
  lines.erase(options, lines.end());
  return lines;
}

class AgreementTest : public UiTest {
 protected:
  std::string Path(const std::string& name) const { return dir.file(name); }
};

const std::vector<ProcedureRecord>& SearchLibrary() {
  static const std::vector<ProcedureRecord> records = {
      Record("ShowList", "(keine)", "Procedure ShowList()\r  ; every article\rEndProcedure"),
      Record("Sum", "(a, b)", "Procedure Sum(a, b)\r  ProcedureReturn a + b\rEndProcedure",
             "Adds the article prices for M\xFCller"),
      Record("FindArticle", "(Number.l)",
             "Procedure.i FindArticle(Number.l)\r  ProcedureReturn #Null\rEndProcedure"),
      Record("Stra\xC3\x9F"
             "e",
             "(Nr)",
             "Procedure Stra\xC3\x9F"
             "e(Nr)\rEndProcedure"),
  };
  return records;
}

TEST_F(AgreementTest, SearchFindsTheSameHitsInTheSameOrder) {
  const std::vector<std::string> queries = {
      "article",
      "article number",
      "findarticle",
      "ARTIK",
      "m\xC3\xBCller",
      "stra\xDF"
      "e",
      "number article",
      "procedure",
      "nowhere",
      "a b",
  };
  WriteList(Path("lib.proc"), SearchLibrary());
  SetLibrary(SearchLibrary());
  ShowMainWindow();
  std::vector<Lines> shown;
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  for (const std::string& query : queries) {
    TypeSearch(query);
    Check([&] {
      Lines names;
      for (const ListRow& row : toolkit.Control(SearchResultsView).RowTexts()) {
        names.push_back(row.at(0));
      }
      shown.push_back(names);
    });
  }
  RunLoopThenClose();

  ASSERT_EQ(shown.size(), queries.size());
  for (std::size_t i = 0; i < queries.size(); ++i) {
    const Outcome printed = RunCli(dir.dir(), {"search", "lib.proc", queries[i]});
    EXPECT_EQ(PrintedNames(printed.out), shown[i]) << queries[i];
    EXPECT_EQ(printed.status, shown[i].empty() ? 1 : 0) << queries[i];
  }
}

// ">>" with a source row selected and insert before that procedure's first
// line; ">>" to the end row and insert after the line that follows the last
// procedure's closing line, where the end row appends.
struct PlaceRow {
  const char* name;
  Lines source;
  int row;                         // the source row selected for ">>"
  std::vector<std::string> place;  // insert's place for the same spot
  std::string procedure;           // of the library
  Syntax syntax = Syntax::Strict;  // the desktop program's reading and insert's --syntax
};

TEST_F(AgreementTest, InsertPlacesAndRefusesAsTheDesktopProgramDoes) {
  const std::vector<ProcedureRecord> library = {
      Record("One", "(keine)", "Procedure One()\rEndProcedure"),
      Record("Marked", "(keine)", "Procedure Marked()\rEndProcedure\r; ExecutableFormat=Console"),
      Record("M::Two", "(keine)", "Procedure Two()\rEndProcedure"),
  };
  const Lines modules = {"Module M",  "  Procedure A()", "  EndProcedure",
                         "EndModule", "Procedure B()",   "EndProcedure"};
  const Lines settings = {"; IDE Options = PureBasic 6.10", "; ExecutableFormat=Console",
                          "; Folding = -"};
  const auto with = [](Lines lines, const Lines& more) {
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  };
  const std::vector<PlaceRow> rows = {
      {"before the first procedure",
       {"x = 1", "Procedure A()", "EndProcedure"},
       0,
       {"--line", "2"},
       "One"},
      {"the end row: after the line that follows the last procedure",
       {"Procedure A()", "EndProcedure", "A()"},
       1,
       {"--line", "4"},
       "One"},
      {"the end lies before the editor's settings",
       with({"Procedure A()", "EndProcedure"}, settings),
       1,
       {},
       "One"},
      {"a procedure behind the settings: above the settings block",
       with(with({"Procedure A()", "EndProcedure"}, settings), {"Procedure B()", "EndProcedure"}),
       1,
       {"--line", "6"},
       "One"},
      {"refused: the code holds the marker", {"Procedure A()", "EndProcedure"}, 1, {}, "Marked"},
      {"refused: the last procedure runs into the settings",
       with({"Procedure A()", "EndProcedure ; Ende"}, settings),
       1,
       {},
       "One"},
      {"a module's procedure goes into its module",
       modules,
       1,
       {"--line", "5"},
       "M::Two",
       Syntax::PureBasic},
      {"a procedure without a module goes before the module",
       modules,
       0,
       {"--line", "2"},
       "One",
       Syntax::PureBasic},
  };
  WriteList(Path("lib.proc"), library);
  for (const PlaceRow& row : rows) {
    // The desktop program.
    Session desktop(toolkit);
    UiContext desktopUi{desktop, toolkit};
    desktop.ProgramDir = dir.dir();
    desktop.SourceSyntax = row.syntax;
    desktop.SourceLines.Assign(row.source);
    ScanProcedures(desktop.SourceLines, desktop.SourceProcedures, kScanIntoSource, toolkit,
                   row.syntax);
    desktop.LibraryProcedures.Assign(library);
    ASSERT_TRUE(OpenMainWindow(desktopUi));
    RefreshListViews(desktopUi, kBothMask);
    const std::size_t before = toolkit.Messages().size();
    const auto chosen = std::find_if(library.begin(), library.end(), [&row](const auto& record) {
      return record.Name == row.procedure;
    });
    toolkit.UserSelectRow(LibraryListView, static_cast<int>(chosen - library.begin()));
    toolkit.UserSelectRow(SourceListView, row.row);
    toolkit.UserClick(ToSourceButton);
    toolkit.AnswerOkBoxesAutomatically();
    toolkit.QueueClose(MainWindow);
    RunEventLoop(desktopUi);
    toolkit.CloseWindow(MainWindow);
    const Lines placed(desktop.SourceLines.begin(), desktop.SourceLines.end());
    const bool refused = toolkit.Messages().size() > before;

    // The command, on the same source.
    std::string bytes;
    for (const std::string& line : row.source) bytes += line + "\n";
    WriteFileBytes(Path("s.pb"), bytes);
    std::vector<std::string> args = {"insert", "lib.proc", row.procedure, "s.pb"};
    args.insert(args.end(), row.place.begin(), row.place.end());
    if (row.syntax == Syntax::PureBasic) args.insert(args.end(), {"--syntax", "purebasic"});
    const Outcome inserted = RunCli(dir.dir(), args);

    EXPECT_EQ(refused, std::string_view(row.name).starts_with("refused")) << row.name;
    EXPECT_EQ(inserted.status, refused ? 1 : 0) << row.name;
    if (refused) {
      EXPECT_EQ(inserted.err, "s.pb: Fehler!: " + AsPrinted(toolkit.Messages().back().text) +
                                  "\nDie Datei \"s.pb\" wird nicht verändert.\n")
          << row.name;
      EXPECT_EQ(placed, row.source) << row.name;
    }
    // The command keeps the IDE's view in its settings block up to date (the
    // lines after "; IDE Options = "); the code before it is what both place.
    EXPECT_EQ(CodeLines(LinesOf(ReadFileBytes(Path("s.pb")))), CodeLines(placed)) << row.name;
  }
}

TEST_F(AgreementTest, AddStoresTheRecordThatCopyToLibraryStores) {
  const Lines source = {"; Rechnet",
                        "Procedure.l Twice(x.l)",
                        "  ProcedureReturn x * 2",
                        "EndProcedure",
                        "",
                        "Procedure Other()",
                        "EndProcedure"};
  std::string bytes;
  for (const std::string& line : source) bytes += line + "\r\n";
  WriteFileBytes(Path("s.pb"), bytes);
  for (const std::size_t row : {0u, 1u}) {
    SetSource(source);
    SetLibrary({});
    ShowMainWindow();
    toolkit.UserSelectRow(SourceListView, static_cast<int>(row));
    toolkit.UserClick(ToLibraryButton);
    RunLoopThenClose();
    toolkit.CloseWindow(MainWindow);
    ASSERT_EQ(session.LibraryProcedures.Count(), 1u);
    const ProcedureRecord& copied = session.LibraryProcedures.At(0);

    WriteList(Path("lib.proc"), {});
    const std::string line = std::to_string(session.SourceProcedures.At(row).StartLine + 1);
    ASSERT_EQ(RunCli(dir.dir(), {"add", "--at", line, "lib.proc", "s.pb"}).status, 0);
    const std::vector<ProcedureRecord> added = ReadList(Path("lib.proc"));
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0], copied) << row;
  }
}

}  // namespace
}  // namespace quill::test
