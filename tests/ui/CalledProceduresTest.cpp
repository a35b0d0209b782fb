// ">>", "In Quellcode einfügen" and "<<" with the procedures that the copied
// one calls: the question, its three answers, and all or nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "platform/VisibleText.h"
#include "ui/SearchWindow.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

ProcedureRecord Calling(const std::string& name, const std::string& callees) {
  return Procedure(name, "(keine)", {"Procedure " + name + "()", "  " + callees, "EndProcedure"});
}

class CalledProceduresTest : public UiTest {
 protected:
  // A library whose Caller calls Middle (which calls Leaf) and OpenWindow, a
  // built-in; the source defines Other only.
  void ShowCallingSession() {
    SetSource({"Procedure Other()", "EndProcedure"});
    SetLibrary({Calling("Caller", "Middle() : OpenWindow(0, 0, 0, 9, 9, \"\")"),
                Calling("Middle", "Leaf(1)"), ShortProcedure("Leaf")});
    ShowMainWindow();
  }

  // The message box at `index` (counted over the whole test) is the question.
  void ExpectQuestion(const std::string& text, std::size_t index = 0) {
    ASSERT_LT(index, toolkit.Messages().size());
    const ShownMessageBox& box = toolkit.Messages()[index];
    EXPECT_EQ(box.title, "Aufgerufene Prozeduren");
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(box.icon, Icon::Question);
  }
};

TEST_F(CalledProceduresTest, CopyToSourceAsksAndEachAnswerDoesWhatItSays) {
  struct Row {
    const char* name;
    Answer answer;
    Names sourceNames;
  };
  const std::vector<Row> rows = {
      {"Ja: callees before their caller, all before the selected procedure",
       Answer::Yes,
       {"Leaf", "Middle", "Caller", "Other"}},
      {"Nein: the procedure alone", Answer::No, {"Caller", "Other"}},
      {"Abbrechen: nothing", Answer::Cancel, {"Other"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t asked = toolkit.Messages().size();
    ShowCallingSession();
    ClickRow(LibraryListView, 0);
    toolkit.AnswerMessage(row.answer);
    toolkit.UserClick(ToSourceButton);
    RunLoopThenClose();
    ExpectQuestion(
        "Die Prozedur \"Caller\" ruft auch Middle, Leaf auf, die im Quellcode fehlen. Mit "
        "einfügen?",
        asked);
    EXPECT_EQ(toolkit.Messages().size(), asked + 1);
    EXPECT_EQ(NamesOf(session.SourceProcedures), row.sourceNames);
    toolkit.CloseWindow(MainWindow);
  }
}

TEST_F(CalledProceduresTest, JaPutsEveryBlockWhereOneWouldGoAndTheListShowsItsLines) {
  ShowCallingSession();
  ClickRow(LibraryListView, 0);
  ClickRow(SourceListView, 1);  // the end row
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();
  EXPECT_EQ(
      SourceText(),
      (Lines{"Procedure Other()", "EndProcedure", "", "Procedure Leaf()", "EndProcedure", "", "",
             "Procedure Middle()", "  Leaf(1)", "EndProcedure", "", "", "Procedure Caller()",
             "  Middle() : OpenWindow(0, 0, 0, 9, 9, \"\")", "EndProcedure", ""}));
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), (std::vector<std::int32_t>{1, 3, 6, 11}));
  EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{0});
}

TEST_F(CalledProceduresTest, NoQuestionWhenNothingIsMissingOrTheQuestionIsSwitchedOff) {
  struct Row {
    const char* name;
    Lines source;
    bool ask;
    Names sourceNames;
  };
  const std::vector<Row> rows = {
      {"the source defines the callee (in another case)",
       {"Procedure middle()", "EndProcedure"},
       true,
       {"Caller", "middle"}},
      {"AskForCalledProcedures=0",
       {"Procedure Other()", "EndProcedure"},
       false,
       {"Caller", "Other"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SetSource(row.source);
    SetLibrary(
        {Calling("Caller", "Middle()"), Calling("Middle", "Leaf()"), ShortProcedure("Leaf")});
    session.AskForCalledProcedures = row.ask;
    ShowMainWindow();
    ClickRow(LibraryListView, 0);
    toolkit.UserClick(ToSourceButton);
    RunLoopThenClose();
    EXPECT_EQ(toolkit.Messages().size(), 0u);
    EXPECT_EQ(NamesOf(session.SourceProcedures), row.sourceNames);
    toolkit.CloseWindow(MainWindow);
  }
}

TEST_F(CalledProceduresTest, ACalleeThatCannotBePlacedLeavesTheSourceAsItWas) {
  const Lines source = {"Procedure Other()", "EndProcedure", "; IDE Options = PureBasic 6.00"};
  SetSource(source);
  SetLibrary({Calling("Caller", "First() : Broken()"), ShortProcedure("First"),
              Procedure("Broken", "(keine)",
                        {"Procedure Broken()", "EndProcedure", "; ExecutableFormat=Console"})});
  ShowMainWindow();
  ClickRow(LibraryListView, 0);
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();
  EXPECT_EQ(SourceText(), source);
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Other"}));
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), (std::vector<std::int32_t>{1}));
  ASSERT_EQ(toolkit.Messages().size(), 2u);
  EXPECT_EQ(toolkit.Messages()[1].title, "Fehler!");
  EXPECT_EQ(toolkit.Messages()[1].text,
            "Die Prozedur \"Broken\" kann dort nicht eingefügt werden.\r\rSie enthält eine Zeile, "
            "die mit \"; ExecutableFormat=\" beginnt; alles ab dieser Zeile würde im Quellcode "
            "nicht gespeichert.\r\rDaher wurde auch \"Caller\" mit den Prozeduren, die es "
            "aufruft, nicht eingefügt.");
}

TEST_F(CalledProceduresTest, TheQuestionNamesTwentyAndTellsHowManyMore) {
  std::string calls;
  std::vector<ProcedureRecord> library = {ProcedureRecord{}};
  std::string named;
  for (int i = 1; i <= 25; ++i) {
    const std::string name = "Helper" + std::to_string(i);
    calls += name + "() : ";
    library.push_back(ShortProcedure(name));
    if (i <= 20) named += (i > 1 ? ", " : "") + name;
  }
  library[0] = Calling("Caller", calls);
  SetSource({});
  SetLibrary(library);
  ShowMainWindow();
  ClickRow(LibraryListView, 0);
  toolkit.AnswerMessage(Answer::Cancel);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();
  ExpectQuestion("Die Prozedur \"Caller\" ruft auch " + named +
                 " und 5 weitere auf, die im Quellcode fehlen. Mit einfügen?");
}

// A called name of the format's greatest length is cut, with its mark, in the
// question and in the line under the search window's preview.
TEST_F(CalledProceduresTest, AHugeCalledNameIsShownCut) {
  const std::string huge(32767, 'N');
  SetSource({});
  SetLibrary({Calling("Caller", huge + "()"), ShortProcedure(huge)});
  ShowMainWindow();
  const std::string cut = std::string(kShownNameCharacters, 'N') + "\xE2\x80\xA6";
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("caller");
  Check([&] { EXPECT_EQ(toolkit.Control(SearchCalledLabel).text, "Kommt mit: " + cut); });
  toolkit.AnswerMessage(Answer::Cancel);
  toolkit.UserClick(SearchInsertButton);
  RunLoopThenClose();
  ExpectQuestion("Die Prozedur \"Caller\" ruft auch " + cut +
                 " auf, die im Quellcode fehlen. Mit einfügen?");
}

TEST_F(CalledProceduresTest, InsertFromTheSearchWindowAsksTheSame) {
  ShowCallingSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("caller");
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.UserClick(SearchInsertButton);
  RunLoopThenClose();
  ExpectQuestion(
      "Die Prozedur \"Caller\" ruft auch Middle, Leaf auf, die im Quellcode fehlen. Mit "
      "einfügen?");
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Leaf", "Middle", "Caller", "Other"}));
}

TEST_F(CalledProceduresTest, CopyToLibraryOffersWhatTheListLacks) {
  struct Row {
    const char* name;
    Answer answer;
    Names libraryNames;
  };
  const std::vector<Row> rows = {
      {"Ja: stored together before the selected row, names made unique",
       Answer::Yes,
       {"Kept", "Leaf", "Main", "Leaf_1"}},
      {"Nein: the procedure alone", Answer::No, {"Kept", "Main", "Leaf"}},
      {"Abbrechen: nothing", Answer::Cancel, {"Kept", "Leaf"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::size_t asked = toolkit.Messages().size();
    // Main calls Leaf and Kept; the list holds Kept, and a "Leaf" whose code
    // defines Other, which does not count.
    SetSource({"Procedure Main()", "  Leaf() : Kept()", "EndProcedure", "Procedure Leaf()",
               "EndProcedure"});
    SetLibrary({ShortProcedure("Kept"),
                Procedure("Leaf", "(keine)", {"Procedure Other()", "EndProcedure"})});
    ShowMainWindow();
    ClickRow(SourceListView, 0);
    ClickRow(LibraryListView, 1);
    toolkit.AnswerMessage(row.answer);
    toolkit.UserClick(ToLibraryButton);
    RunLoopThenClose();
    ExpectQuestion(
        "Die Prozedur \"Main\" ruft auch Leaf auf, die in der Liste fehlen. Mit speichern?", asked);
    EXPECT_EQ(NamesOf(session.LibraryProcedures), row.libraryNames);
    toolkit.CloseWindow(MainWindow);
  }
}

}  // namespace
}  // namespace quill::test
