#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/Startup.h"
#include "platform/Paths.h"
#include "ui/MainUserInterface.h"

namespace quill::test {
namespace {

const std::filesystem::path kFixtures =
    std::filesystem::path(__FILE__).parent_path() / "fixtures" / "session";

std::string Fixture(const std::string& name) {
  return ReadFileBytes((kFixtures / name).string());
}

std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

class EndToEndTest : public UiTest {
 protected:
  EndToEndTest() {
    std::filesystem::create_directories(project.path() / "lists");
    WriteFileBytes(project.file("main.pb"), Fixture("main.pb"));
    WriteFileBytes(project.file("lib.pb"), Fixture("lib.pb"));
    WriteFileBytes((project.path() / "lists" / "extra.proc").string(), Fixture("extra.proc"));
    WriteFileBytes(dir.file("Procedures.proc"), Fixture("Procedures.proc"));
  }

  TempDir project;
};

TEST_F(EndToEndTest, AWholeSessionWritesTheExpectedSourceListAndSettings) {
  // A description for Delta.
  toolkit.UserActivateRow(LibraryListView, 1);
  toolkit.UserType(DescriptionField, "Zwei\r\nZeilen");
  toolkit.UserClick(DescriptionOkButton);
  // "<<" of Alpha, to the top of the library.
  toolkit.UserSelectRow(SourceListView, 0);
  toolkit.UserClick(ToLibraryButton);
  // ">>" of Gamma to the end row.
  toolkit.UserSelectRow(LibraryListView, 1);
  toolkit.UserSelectRow(SourceListView, 2);
  toolkit.UserClick(ToSourceButton);
  // Beta goes, with its text.
  toolkit.UserSelectRow(SourceListView, 1);
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.UserClick(SourceRemoveButton);
  // A merge.
  toolkit.AnswerOpenFile({(project.path() / "lists" / "extra.proc").string()});
  toolkit.UserClick(MergeBrowseButton);
  toolkit.QueueOther(MainWindow);
  toolkit.UserClick(MergeButton);
  // An import.
  toolkit.AnswerOpenFile({project.file("lib.pb")});
  toolkit.UserClick(ImportBrowseButton);
  toolkit.QueueOther(MainWindow);
  toolkit.UserClick(ImportButton);
  toolkit.QueueAction([&] {
    EXPECT_EQ(toolkit.Control(SourceListView).RowTexts(),
              (std::vector<ListRow>{
                  {"Alpha", "a", "4", "3"}, {"Gamma", "g", "8", "3"}, {"", "", "", ""}}));
  });
  toolkit.QueueClose(MainWindow);

  MainUserInterface userInterface(session, toolkit);
  EXPECT_EQ(RunQuillstash(session, project.file("main.pb"), userInterface), 0);

  EXPECT_EQ(toolkit.Messages().size(), 2u);
  EXPECT_EQ(ReadFileBytes(project.file("main.pb")), Fixture("expected/main.pb"));
  EXPECT_EQ(ReadFileBytes(dir.file("main.pb.tmp")), Fixture("expected/main.pb.tmp"));
  EXPECT_EQ(ReadFileBytes(dir.file("Procedures.proc")), Fixture("expected/Procedures.proc"));
  // The fixture writes the folder separator as "/"; Windows keeps "\\".
  const std::string settings =
      ReplaceAll(ReplaceAll(ReplaceAll(Fixture("expected/Quillstash.ini"), "lists/",
                                       std::string("lists") + kFolderSeparator),
                            "@PROGRAMDIR@", dir.dir()),
                 "@PROJECTDIR@", project.dir());
  EXPECT_EQ(ReadFileBytes(dir.file("Quillstash.ini")), settings);
  EXPECT_EQ(toolkit.Window(MainWindow).open, false);
  // The import left no holding file beside the program: the source lies
  // elsewhere.
  EXPECT_EQ(std::filesystem::exists(dir.file("main.pb")), false);
}

// The window is built while the files load and shows only once they are
// loaded and what start-up says was said: a start that ends before then
// never shows it, and leaves none behind.
TEST_F(EndToEndTest, TheWindowShowsOnlyAfterStartUpHasSpokenAndNeverForARunThatEnds) {
  struct Row {
    const char* name;
    std::function<void(ScriptedToolkit&)> arrange;
    bool shows;
    std::vector<std::string> titles;
  };
  const std::vector<Row> rows = {
      {"the list is missing",
       [&](ScriptedToolkit&) { std::filesystem::remove(dir.file("Procedures.proc")); },
       true,
       {"Fehler"}},
      {"the source cannot be read",
       [&](ScriptedToolkit&) {
         WriteFileBytes(project.file("main.pb"), std::string("Procedure A()\0\n", 15));
       },
       false,
       {"Fehler!"}},
      {"the window cannot open",
       [](ScriptedToolkit& runToolkit) { runToolkit.FailOpenWindow(MainWindow); },
       false,
       {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ScriptedToolkit runToolkit([](const std::string& m) { ADD_FAILURE() << m; });
    runToolkit.AnswerOkBoxesAutomatically();
    Session runSession(runToolkit);
    runSession.ProgramDir = dir.dir();
    WriteFileBytes(project.file("main.pb"), Fixture("main.pb"));
    WriteFileBytes(dir.file("Procedures.proc"), Fixture("Procedures.proc"));
    row.arrange(runToolkit);
    bool shownInTheLoop = false;
    if (row.shows) {
      runToolkit.QueueAction([&] { shownInTheLoop = runToolkit.Window(MainWindow).shown; });
      runToolkit.QueueClose(MainWindow);
    }
    MainUserInterface userInterface(runSession, runToolkit);
    EXPECT_EQ(RunQuillstash(runSession, project.file("main.pb"), userInterface), 0);

    std::vector<std::string> titles;
    for (const auto& message : runToolkit.Messages()) {
      titles.push_back(message.title);
      // No window of ours was on the screen to own it.
      EXPECT_EQ(message.ownerWindow, -1);
    }
    EXPECT_EQ(titles, row.titles);
    EXPECT_EQ(runToolkit.Window(MainWindow).shown, row.shows);
    EXPECT_EQ(shownInTheLoop, row.shows);
    EXPECT_EQ(runToolkit.Window(MainWindow).open, false);
    runToolkit.VerifyScriptConsumed();
  }
}

// The search window's place goes into a group of its own behind "Path",
// which the next run reads back and opens the window at.
TEST_F(EndToEndTest, TheSearchWindowsPlaceSurvivesTheRun) {
  for (int run = 0; run < 2; ++run) {
    toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
    if (run == 0) {
      toolkit.UserResize(SearchWindow, 520, 380);
      toolkit.QueueAction([&] { toolkit.MoveWindowTo(SearchWindow, 33, 44); });
    } else {
      toolkit.QueueAction([&] {
        const ScriptedWindow& window = toolkit.Window(SearchWindow);
        EXPECT_EQ((WindowGeometry{window.x, window.y, window.clientWidth, window.clientHeight}),
                  (WindowGeometry{33, 44, 520, 380}));
      });
    }
    toolkit.QueueClose(MainWindow);
    Session runSession(toolkit);
    runSession.ProgramDir = dir.dir();
    MainUserInterface userInterface(runSession, toolkit);
    EXPECT_EQ(RunQuillstash(runSession, project.file("main.pb"), userInterface), 0);
    const std::string settings = ReadFileBytes(dir.file("Quillstash.ini"));
    EXPECT_EQ(settings.substr(0, 8), "[Path]\r\n");
    EXPECT_NE(settings.find("PBFileDir = "), std::string::npos);
    EXPECT_EQ(settings.substr(settings.find("[SearchWindow]")),
              "[SearchWindow]\r\nX = 33\r\nY = 44\r\nWidth = 520\r\nHeight = 380\r\n");
  }
}

// KeepLineEnds=1 in the group "Options" makes the program's own writes keep
// every line's end and the editor's settings: a source kept with LF line ends
// changes only where ">>" put the procedure. The key survives the run.
TEST_F(EndToEndTest, KeepLineEndsWritesTheSourceAsItsLinesEndedAndCutsNothing) {
  const std::string source =
      "Procedure Main()\nEndProcedure\r\n; IDE Options = PureBasic 6.10\n"
      "; ExecutableFormat=Console\n; Folding = -";
  WriteFileBytes(project.file("lf.pb"), source);
  WriteFileBytes(dir.file("Procedures.proc"), ProcedureFileBytes({ShortProcedure("Lib")}));
  WriteFileBytes(dir.file("Quillstash.ini"), "[Path]\r\n[Options]\r\nKeepLineEnds = 1\r\n");
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.UserSelectRow(SourceListView, 1);
  toolkit.UserClick(ToSourceButton);
  toolkit.QueueClose(MainWindow);

  MainUserInterface userInterface(session, toolkit);
  EXPECT_EQ(RunQuillstash(session, project.file("lf.pb"), userInterface), 0);

  EXPECT_EQ(ReadFileBytes(project.file("lf.pb")),
            "Procedure Main()\nEndProcedure\r\n\r\nProcedure Lib()\r\nEndProcedure\r\n\r\n"
            "; IDE Options = PureBasic 6.10\n; ExecutableFormat=Console\n; Folding = -");
  EXPECT_EQ(ReadFileBytes(dir.file("lf.pb.tmp")), source);
  const std::string settings = ReadFileBytes(dir.file("Quillstash.ini"));
  EXPECT_EQ(settings.substr(settings.find("[Options]")), "[Options]\r\nKeepLineEnds = 1\r\n");
}

}  // namespace
}  // namespace quill::test
