// A procedure list that failed to load at start-up is not replaced through
// "Automatisches Speichern?" unless the user agrees, as at shutdown.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "ui/UiTestFixture.h"

namespace quill {
namespace {

using test::ProcedureFileBytes;
using test::ReadFileBytes;
using test::ShortProcedure;
using test::WriteFileBytes;

class UnreadListTest : public test::UiTest {
 protected:
  void SetUp() override {
    WriteFileBytes(session.ProcedureFile, kOldFormat);
    session.UnreadLibraryFile = session.ProcedureFile;
    session.ProcedureChooseDir = dir.dir();
    SetSource({"; Kopf"});
    SetLibrary({ShortProcedure("Gamma")});
    ShowMainWindow();
    other = dir.file("other.proc");
    WriteFileBytes(other, ProcedureFileBytes({ShortProcedure("X")}));
  }

  // "...": the other list, Yes to "Automatisches Speichern?", then `replace`
  // to the question whether the unread file may go.
  void SwitchListsAnsweringYes(Answer replace) {
    toolkit.AnswerOpenFile({other});
    toolkit.AnswerMessage(Answer::Yes);
    toolkit.AnswerMessage(replace);
    if (replace == Answer::No) toolkit.AnswerMessage(Answer::Ok);
    toolkit.UserClick(LibraryFileBrowseButton);
    RunLoopThenClose();
  }

  static constexpr char kOldFormat[] = "ProcFileV0 from an older program";
  std::string other;
};

TEST_F(UnreadListTest, NoKeepsTheUnreadFileAndSavesTheListBesideIt) {
  const std::string unread = session.ProcedureFile;
  SwitchListsAnsweringYes(Answer::No);

  ASSERT_EQ(toolkit.Messages().size(), 3u);
  const ShownMessageBox& question = toolkit.Messages()[1];
  EXPECT_EQ(question.title, "Prozeduren-Liste ersetzen?");
  EXPECT_EQ(question.text, "Die Datei \"" + unread +
                               "\" konnte beim Start nicht gelesen werden.\r\rSoll sie durch die "
                               "aktuelle Prozeduren-Liste ersetzt werden?");
  // Its Yes destroys the unread procedures: No is the default.
  EXPECT_EQ(question.buttons, Buttons::YesNoDefaultNo);
  EXPECT_EQ(ReadFileBytes(unread), kOldFormat);
  EXPECT_EQ(ReadFileBytes(dir.file("Procedures_1.proc")),
            ProcedureFileBytes({ShortProcedure("Gamma")}));
  EXPECT_EQ(session.ProcedureFile, other);
}

TEST_F(UnreadListTest, YesReplacesIt) {
  const std::string unread = session.ProcedureFile;
  SwitchListsAnsweringYes(Answer::Yes);

  EXPECT_EQ(ReadFileBytes(unread), ProcedureFileBytes({ShortProcedure("Gamma")}));
  EXPECT_FALSE(std::filesystem::exists(dir.file("Procedures_1.proc")));
}

}  // namespace
}  // namespace quill
