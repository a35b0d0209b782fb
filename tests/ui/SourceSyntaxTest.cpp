// "PureBasic-Regeln beim Lesen" in the source list's context menu.

#include <filesystem>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/SourceRescan.h"

namespace quill {
namespace {

using Names = std::vector<std::string>;

class SourceSyntaxTest : public test::UiTest {
 protected:
  Names SourceNames() const {
    Names names;
    for (const ProcedureRecord& record : session.SourceProcedures) names.push_back(record.Name);
    return names;
  }
  // The check entry of the menu shown `index`-th.
  const MenuItem& CheckEntry(std::size_t index) const {
    // Relies on the check entry being the last item. `at` throws if fewer menus were shown than
    // the test expects.
    return toolkit.Menus().at(index).items.back();
  }
};

TEST_F(SourceSyntaxTest, TheCheckEntrySwitchesTheReadingAndRescansAtOnce) {
  // The strict reading passes over the tab-indented Push, so Plain is the only record at first and
  // has index 0.
  SetSource({"Module Stack", "\tProcedure Push(x)", "\tEndProcedure", "EndModule",
             "Procedure Plain()", "EndProcedure"});
  // Set on Plain while it is record 0. After the rescan Push comes first, and the text must have
  // moved with Plain to index 1.
  session.SourceProcedures.At(0).Description = "kept";
  ShowMainWindow();
  toolkit.AnswerMenu(SyntaxCommand);
  toolkit.UserRightClickRow(SourceListView, 0);
  // Runs inside the loop, between the two right clicks. After the loop only the state switched
  // back by the second choice could be seen.
  Check([&] {
    EXPECT_EQ(session.SourceSyntax, Syntax::PureBasic);
    EXPECT_EQ(SourceNames(), (Names{"Stack::Push", "Plain"}));
    // Two records and three rows: the list view shows one row more than there are procedures.
    EXPECT_EQ(toolkit.Control(SourceListView).rows.size(), 3u);
    // Plain is the record the strict reading found too, at the same line.
    EXPECT_EQ(session.SourceProcedures.At(1).Description, "kept");
  });
  toolkit.AnswerMenu(SyntaxCommand);
  toolkit.UserRightClickRow(SourceListView, 0);
  RunLoopThenClose();

  ASSERT_EQ(toolkit.Menus().size(), 2u);
  EXPECT_EQ(CheckEntry(0).text, "PureBasic-&Regeln beim Lesen");
  EXPECT_EQ(CheckEntry(0).checkable, true);
  // Each menu shows the state from before its own choice: unchecked while Strict was in force,
  // checked once the first choice had switched to PureBasic.
  EXPECT_EQ(CheckEntry(0).checked, false);
  EXPECT_EQ(CheckEntry(1).checked, true);
  EXPECT_EQ(session.SourceSyntax, Syntax::Strict);
  EXPECT_EQ(SourceNames(), (Names{"Plain"}));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(SourceSyntaxTest, LinesSharedWithOtherStatementsAreNotRemoved) {
  session.SourceLines.Assign({"Global x = 1 : Procedure A()", "EndProcedure", "Procedure B()",
                              "EndProcedure : Init()", "Procedure C() : EndProcedure"});
  // Must be set before RescanSource, which is handed nothing but the session and so takes the
  // rules from there.
  session.SourceSyntax = Syntax::PureBasic;
  RescanSource(session);
  ShowMainWindow();
  // Rows 0 and 1 are refused and stay in the list, so row 2 is still C when its turn comes.
  for (int row = 0; row < 3; ++row) {
    toolkit.AnswerMessage(Answer::Yes);
    toolkit.AnswerMessage(Answer::Yes);
    if (row < 2) toolkit.AnswerMessage(Answer::Ok);
    toolkit.UserSelectRow(SourceListView, row);
    toolkit.UserPressDelete(MainWindow);
  }
  RunLoopThenClose();

  // Each delete takes two Yes answers, and the two refused ones add an error box: 3 + 3 + 2 = 8.
  // The error boxes are therefore at index 2 for A and 5 for B.
  ASSERT_EQ(toolkit.Messages().size(), 8u);
  EXPECT_EQ(toolkit.Messages()[2].title, "Fehler!");
  EXPECT_EQ(toolkit.Messages()[2].text,
            "Zeile 1 enthält außer der Prozedur \"A\" noch andere Anweisungen; sie würden mit "
            "den Zeilen der Prozedur gelöscht.\r\rDie Prozedur bleibt im Quellcode.");
  EXPECT_EQ(toolkit.Messages()[5].text.substr(0, 8), "Zeile 4 ");
  // C's one line is its own: it goes, and nothing else does.
  EXPECT_EQ(SourceNames(), (Names{"A", "B"}));
  EXPECT_EQ(SourceText(), (std::vector<std::string>{"Global x = 1 : Procedure A()", "EndProcedure",
                                                    "Procedure B()", "EndProcedure : Init()"}));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// "Importieren" with [Options] DescriptionFromComments=1 and NoteOrigin=1,
// and the notice of what the strict reading passed over, once per import.
TEST_F(SourceSyntaxTest, TheImportDescribesNotesTheOriginAndTellsWhatWasPassedOver) {
  test::TempDir project;
  std::filesystem::create_directories(project.path() / "sub");
  test::WriteFileBytes(project.file("a.pb"),
                       "; Adds.\r\n; Twice.\r\nProcedure Add()\r\nEndProcedure\r\n"
                       "\tProcedure Tabbed()\r\n\tEndProcedure\r\n");
  // The second one passed over, in a file of its own, so the notice has to count across files: 2
  // procedures in 2 files.
  test::WriteFileBytes((project.path() / "sub" / "b.pb").string(),
                       "procedure lower() : endprocedure\r\n");
  session.ImportDescriptionFromComments = true;
  session.ImportNoteOrigin = true;
  session.PBFileDir = project.dir();
  // The files to import are one text, with the paths joined by ";".
  session.ImportFilesText = project.file("a.pb") + ";" + (project.path() / "sub" / "b.pb").string();
  SetSource({"Procedure Own()", "EndProcedure"});
  ShowMainWindow();
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(ImportButton);
  RunLoopThenClose();

  ASSERT_EQ(session.LibraryProcedures.Count(), 1u);
  // The comment lines lose their "; " and keep their order. The origin comes last, with the line
  // of the Procedure statement.
  EXPECT_EQ(session.LibraryProcedures.At(0).Description,
            "Adds.\r\nTwice.\r\nHerkunft: a.pb, Zeile 3");
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Hinweis");
  EXPECT_EQ(toolkit.Messages()[0].icon, Icon::Information);
  // The first sentence is 98 bytes long, all ASCII. What follows it in the notice is not compared.
  EXPECT_EQ(toolkit.Messages()[0].text.substr(0, 98),
            "Die strengen Regeln haben 2 Prozeduren in 2 Dateien nicht gelesen, die die "
            "PureBasic-Regeln lesen.");
  EXPECT_EQ(toolkit.Control(LibraryListView).RowTexts()[0][3], "Ja");
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST_F(SourceSyntaxTest, CopyToSourcePlacesModuleRecordsByTheModuleRules) {
  session.SourceLines.Assign({"Module Stack", "  Procedure Push(x)", "  EndProcedure", "EndModule",
                              "Procedure Main()", "EndProcedure"});
  session.SourceSyntax = Syntax::PureBasic;
  RescanSource(session);
  SetLibrary({test::ShortProcedure("Stack::Pop"), test::ShortProcedure("Other::Make")});
  ShowMainWindow();
  // Stack::Pop with Main selected: into Stack, before its EndModule.
  toolkit.UserSelectRow(LibraryListView, 0);
  // Main is row 1 here, below Stack::Push. Its place is outside the module, so the record's own
  // module has to decide over the selection.
  toolkit.UserSelectRow(SourceListView, 1);
  toolkit.UserClick(ToSourceButton);
  // Other::Make with Push selected: the source has no Other, so it goes where
  // it was put, outside Stack, and the person is told.
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserSelectRow(LibraryListView, 1);
  // Push is still row 0, because Stack::Pop went in below it.
  toolkit.UserSelectRow(SourceListView, 0);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();

  // Each inserted procedure has an empty line before and after it, even at the very top of the
  // source. The code keeps its qualified name, also inside Module Stack.
  EXPECT_EQ(SourceText(),
            (std::vector<std::string>{"", "Procedure Other::Make()", "EndProcedure", "",
                                      "Module Stack", "  Procedure Push(x)", "  EndProcedure", "",
                                      "Procedure Stack::Pop()", "EndProcedure", "", "EndModule",
                                      "Procedure Main()", "EndProcedure"}));
  EXPECT_EQ(SourceNames(), (Names{"Other::Make", "Stack::Push", "Stack::Pop", "Main"}));
  // The one notice is for Other::Make. Moving Stack::Pop away from the selected Main is done
  // without a word.
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Hinweis");
  EXPECT_EQ(toolkit.Messages()[0].text,
            "Die Prozedur \"Other::Make\" stammt aus dem Modul \"Other\", das der Quellcode nicht "
            "hat; sie steht nun außerhalb jedes Moduls.");
}

}  // namespace
}  // namespace quill
