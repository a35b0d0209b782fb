// The writes the program makes while it runs, of files it read: switching
// lists after "Automatisches Speichern?" and the import's rewrite of a source
// in ProgramDir. Another program's change is never overwritten unasked.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/ExternalChange.h"
#include "support/TestSupport.h"
#include "ui/ControlIds.h"

namespace quill::test {
namespace {

using Names = std::vector<std::string>;

constexpr char kChangedTitle[] = "Datei geändert";

class WatchedWritesTest : public UiTest {
 protected:
  void SetUp() override {
    session.ProcedureFile = dir.file("Procedures.proc");
    WriteFileBytes(session.ProcedureFile, ProcedureFileBytes({ShortProcedure("Gamma")}));
    ASSERT_EQ(LoadWatchedLibrary(session, session.ProcedureFile), 1);
    session.SourcePath = dir.file("main.pb");
    WriteFileBytes(session.SourcePath, "Procedure Main()\r\nEndProcedure\r\n");
    ASSERT_EQ(LoadWatchedSource(session), ReadStatus::Complete);
    ShowMainWindow();
  }

  std::string OtherList() {
    const std::string path = others.file("other.proc");
    WriteFileBytes(path, ProcedureFileBytes({ShortProcedure("X")}));
    return path;
  }

  void SwitchListsSaving(const std::vector<Answer>& answers) {
    toolkit.AnswerOpenFile({OtherList()});
    toolkit.AnswerMessage(Answer::Yes);
    for (const Answer answer : answers) toolkit.AnswerMessage(answer);
    toolkit.UserClick(LibraryFileBrowseButton);
    RunLoopThenClose();
  }

  // The titles of the message boxes shown since the last call.
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (std::size_t i = seen; i < toolkit.Messages().size(); ++i) {
      titles.push_back(toolkit.Messages()[i].title);
    }
    seen = toolkit.Messages().size();
    return titles;
  }

  std::size_t seen = 0;

  TempDir others;
};

TEST_F(WatchedWritesTest, SwitchingListsAsksBeforeOverwritingAnotherProgramsChange) {
  const std::string theirs = ProcedureFileBytes({ShortProcedure("Theirs")});
  const std::string ours = ProcedureFileBytes({ShortProcedure("Gamma"), ShortProcedure("Mine")});
  struct Row {
    const char* name;
    bool changedHere;
    std::vector<Answer> answers;
    std::string listAfter;
    bool besideWritten;
  };
  const std::vector<Row> rows = {
      {"Yes overwrites it", true, {Answer::Yes}, ours, false},
      {"No keeps it and saves under a free name", true, {Answer::No, Answer::Ok}, theirs, true},
      {"an unchanged library leaves it alone", false, {}, theirs, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Titles();
    std::filesystem::remove(dir.file("Procedures_1.proc"));
    session.ProcedureFile = dir.file("Procedures.proc");
    WriteFileBytes(session.ProcedureFile, ProcedureFileBytes({ShortProcedure("Gamma")}));
    ASSERT_EQ(LoadWatchedLibrary(session, session.ProcedureFile), 1);
    if (row.changedHere) {
      session.LibraryProcedures.MoveLast();
      session.LibraryProcedures.AddAfterCurrent(ShortProcedure("Mine"));
    }
    WriteFileBytes(session.ProcedureFile, theirs);

    SwitchListsSaving(row.answers);

    EXPECT_EQ(ReadFileBytes(dir.file("Procedures.proc")), row.listAfter);
    EXPECT_EQ(std::filesystem::exists(dir.file("Procedures_1.proc")), row.besideWritten);
    if (row.besideWritten) {
      EXPECT_EQ(ReadFileBytes(dir.file("Procedures_1.proc")), ours);
    }
    const std::vector<std::string> titles = Titles();
    ASSERT_EQ(titles.size(), 1 + row.answers.size());
    if (!row.answers.empty()) {
      EXPECT_EQ(titles[1], kChangedTitle);
    }
    EXPECT_EQ(NamesOf(session.LibraryProcedures), Names{"X"});
  }
}

// A list that could not be read when it was loaded holds what the run never
// saw: replaced only when the user agrees to that too.
TEST_F(WatchedWritesTest, SwitchingListsKeepsAListThatCouldNotBeRead) {
  const std::string broken = std::string("ProcFileV1\xff\xff", 12);
  session.ProcedureFile = dir.file("Broken.proc");
  WriteFileBytes(session.ProcedureFile, broken);
  // As start-up leaves a list that failed to load.
  session.LibraryBaseline = {};
  session.UnreadLibraryFile = session.ProcedureFile;
  SwitchListsSaving({Answer::No, Answer::Ok});

  EXPECT_EQ(ReadFileBytes(dir.file("Broken.proc")), broken);
  EXPECT_EQ(ReadFileBytes(dir.file("Broken_1.proc")),
            ProcedureFileBytes({ShortProcedure("Gamma")}));
  const std::vector<std::string> titles = Titles();
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles[1], "Prozeduren-Liste ersetzen?");
}

// The import rewrites a source in ProgramDir, its holding file; an edit that
// another program made to it meanwhile is not overwritten unasked.
TEST_F(WatchedWritesTest, AnImportAsksBeforeOverwritingAnOutsideEditOfTheSource) {
  session.SourceLines.ReplaceLine(1, "EndProcedure ; edited here");
  WriteFileBytes(session.SourcePath, "edited elsewhere\r\n");
  session.ImportFilesText = others.file("one.pb");
  WriteFileBytes(session.ImportFilesText, "Procedure One()\r\nEndProcedure\r\n");
  toolkit.AnswerMessage(Answer::No);
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.QueueOther(MainWindow);
  toolkit.UserClick(ImportButton);
  RunLoopThenClose();

  EXPECT_EQ(ReadFileBytes(session.SourcePath), "edited elsewhere\r\n");
  EXPECT_EQ(ReadFileBytes(dir.file("main_1.pb")),
            "Procedure Main()\r\nEndProcedure ; edited here\r\n");
  const std::vector<std::string> titles = Titles();
  ASSERT_GE(titles.size(), 1u);
  EXPECT_EQ(titles[0], kChangedTitle);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Gamma", "One"}));
}

}  // namespace
}  // namespace quill::test
