// ">>" of a procedure whose name the source already defines: PureBasic would
// refuse the second definition, so the source would no longer compile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "ui/ControlIds.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;

// Alpha and Beta give every test two source records to start from, so a count of 3 means the copy
// went in and 2 means it was kept out.
const Lines kSource = {"Procedure Alpha(a)", "  ProcedureReturn a", "EndProcedure", "",
                       "Procedure Beta()",   "EndProcedure"};

// `answer` is scripted only where `asked` is true. In the rows that ask nothing it is just a
// filler, and `inserted` must be true there, as no question can stop the copy.
struct Case {
  const char* name;
  const char* libraryName;
  bool asked;
  Answer answer;
  bool inserted;
};

class SecondDefinitionTest : public UiTest {};
class SecondDefinitionCaseTest : public UiTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SecondDefinitionCaseTest, AsksFirstWithNoAsTheDefault) {
  const Case& row = GetParam();
  SetSource(kSource);
  SetLibrary({ShortProcedure(row.libraryName)});
  ShowMainWindow();
  // Scripted only for rows that expect the question: an answer nobody takes would fail the test in
  // TearDown.
  if (row.asked) toolkit.AnswerMessage(row.answer);
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();
  ASSERT_EQ(toolkit.Messages().size(), row.asked ? 1u : 0u);
  if (row.asked) {
    const ShownMessageBox& box = toolkit.Messages()[0];
    EXPECT_EQ(box.title, "Trotzdem einfügen?");
    // The name appears as the library spells it, so the row "ALPHA" expects "ALPHA" here although
    // the source says "Alpha".
    EXPECT_EQ(box.text, "Der Quellcode enthält schon eine Prozedur \"" +
                            std::string(row.libraryName) + "\". Trotzdem einfügen?");
    EXPECT_EQ(box.buttons, Buttons::YesNoDefaultNo);
    EXPECT_EQ(box.ownerWindow, MainWindow);
  }
  EXPECT_EQ(session.SourceProcedures.Count(), row.inserted ? 3u : 2u);
}

// The lambda turns each row's `name` into part of the test's name, so it must be unique and made
// of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Names, SecondDefinitionCaseTest,
    ::testing::Values(Case{"SameNameAnsweredNo", "Alpha", true, Answer::No, false},
                      Case{"SameNameAnsweredYes", "Alpha", true, Answer::Yes, true},
                      Case{"OtherLetterCaseIsTheSameName", "ALPHA", true, Answer::No, false},
                      Case{"ModuleProcedureOfThatNameIsAnother", "M::Alpha", false, Answer::No,
                           true},
                      Case{"NameOnlyStartingSoIsAnother", "Alphabet", false, Answer::No, true}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// Its question comes before any other of ">>": answered No, nothing else is
// asked or said, not even that the procedure could not go there.
TEST_F(SecondDefinitionTest, ComesBeforeEveryOtherMessageOfToSource) {
  SetSource(kSource);
  // The source defines Beta too, so each click asks first. Only the Yes of the second click gets
  // as far as the "Fehler!" box.
  SetLibrary({Procedure("Beta", "()",
                        {"Procedure Beta()", "EndProcedure", "; ExecutableFormat=Console"})});
  ShowMainWindow();
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.UserClick(ToSourceButton);
  // For the second click: Yes to the question, then Ok to the error box. With the one box of the
  // first click that makes three.
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();
  ASSERT_EQ(toolkit.Messages().size(), 3u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Trotzdem einfügen?");
  EXPECT_EQ(toolkit.Messages()[1].title, "Trotzdem einfügen?");
  EXPECT_EQ(toolkit.Messages()[2].title, "Fehler!");
  // Unchanged even after the Yes, because the error kept Beta out.
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Beta"}));
}

// The question about the procedures it calls comes after this one, and not
// at all when the person keeps the source as it is.
TEST_F(SecondDefinitionTest, ComesBeforeTheQuestionAboutCalledProcedures) {
  SetSource(kSource);
  // Alpha clashes with the source and also calls Gamma, which the library has and the source
  // lacks, so one click can raise both questions.
  SetLibrary(
      {Procedure("Alpha", "(a)",
                 {"Procedure Alpha(a)", "  ProcedureReturn Gamma(a)", "EndProcedure"}),
       Procedure("Gamma", "(g)", {"Procedure Gamma(g)", "  ProcedureReturn g", "EndProcedure"})});
  ShowMainWindow();
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(ToSourceButton);
  toolkit.AnswerMessage(Answer::Yes);
  // This No refuses only Gamma. Alpha itself was agreed to by the Yes before it and still goes in,
  // listed as "Alpha_1".
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();
  ASSERT_EQ(toolkit.Messages().size(), 3u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Trotzdem einfügen?");
  EXPECT_EQ(toolkit.Messages()[1].title, "Trotzdem einfügen?");
  EXPECT_EQ(toolkit.Messages()[2].title, "Aufgerufene Prozeduren");
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Alpha_1", "Beta"}));
}

// A Name made unique in a list ("Alpha_1") still defines what its code says.
TEST_F(SecondDefinitionTest, ComparesTheNamesTheCodeDefines) {
  SetSource(kSource);
  // The source has no "Alpha_1", so comparing record names would find no clash. The question comes
  // because the code line defines Alpha, yet its text shows the record's name.
  SetLibrary({Procedure("Alpha_1", "(a)", {"Procedure Alpha(a)", "EndProcedure"})});
  ShowMainWindow();
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.UserClick(ToSourceButton);
  RunLoopThenClose();
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].text,
            "Der Quellcode enthält schon eine Prozedur \"Alpha_1\". Trotzdem einfügen?");
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Beta"}));
}

}  // namespace
}  // namespace quill::test
