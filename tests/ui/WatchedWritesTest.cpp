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

// A list switch whose save fails (a read-only list, root included) loads the
// chosen list only once the work is saved elsewhere or the user let it go;
// "Zurück", the default, keeps the list and its work loaded. The requester
// never proposes the file that failed, and Cancel there asks again.
TEST_F(WatchedWritesTest, AFailedSaveAtTheListSwitchKeepsTheWorkUntilTheUserDecides) {
  const std::string ours = ProcedureFileBytes({ShortProcedure("Gamma"), ShortProcedure("Mine")});
  const std::string rescued = others.file("rescued.proc");
  struct Row {
    const char* name;
    std::vector<int> buttons;
    std::vector<std::string> requesters;  // "" for Cancel
    Names loaded;
  };
  const std::vector<Row> rows = {
      {"back", {2}, {}, {"Gamma", "Mine"}},
      {"closed", {Dialogs::kNoButton}, {}, {"Gamma", "Mine"}},
      {"elsewhere", {0}, {rescued}, {"X"}},
      {"elsewhere cancelled, then back", {0, 2}, {""}, {"Gamma", "Mine"}},
      {"let go", {1}, {}, {"X"}},
  };
  const std::string list = dir.file("Procedures.proc");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Titles();
    const std::size_t requestersBefore = toolkit.Requesters().size();
    session.ProcedureFile = list;
    std::filesystem::permissions(list, std::filesystem::perms(0644));
    WriteFileBytes(list, ProcedureFileBytes({ShortProcedure("Gamma")}));
    ASSERT_EQ(LoadWatchedLibrary(session, list), 1);
    session.LibraryProcedures.MoveLast();
    session.LibraryProcedures.AddAfterCurrent(ShortProcedure("Mine"));
    std::filesystem::permissions(list, std::filesystem::perms(0444));
    std::filesystem::remove(rescued);

    toolkit.AnswerOpenFile({OtherList()});
    toolkit.AnswerMessage(Answer::Yes);
    for (const int button : row.buttons) toolkit.AnswerButton(button);
    for (const std::string& path : row.requesters) toolkit.AnswerSaveFile(path);
    toolkit.UserClick(LibraryFileBrowseButton);
    RunLoopThenClose();

    EXPECT_EQ(NamesOf(session.LibraryProcedures), row.loaded);
    EXPECT_EQ(session.ProcedureFile, row.loaded == Names{"X"} ? others.file("other.proc") : list);
    EXPECT_EQ(ReadFileBytes(list), ProcedureFileBytes({ShortProcedure("Gamma")}));
    const bool savedElsewhere = !row.requesters.empty() && !row.requesters[0].empty();
    EXPECT_EQ(std::filesystem::exists(rescued), savedElsewhere);
    if (savedElsewhere) {
      EXPECT_EQ(ReadFileBytes(rescued), ours);
    }
    // One box per question, the reason in it; no second error box.
    std::vector<std::string> titles(1 + row.buttons.size(), "Nicht gespeichert");
    titles[0] = "Automatisches Speichern?";
    EXPECT_EQ(Titles(), titles);
    const auto& box = toolkit.Messages().back();
    EXPECT_EQ(box.captions,
              (std::vector<std::string>{"Anderswo speichern...", "Nicht speichern", "Zurück"}));
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_NE(box.text.find("Grund: schreibgeschützt"), std::string::npos) << box.text;
    ASSERT_EQ(toolkit.Requesters().size(), requestersBefore + 1 + row.requesters.size());
    for (std::size_t i = requestersBefore + 1; i < toolkit.Requesters().size(); ++i) {
      EXPECT_EQ(toolkit.Requesters()[i].save, true);
      EXPECT_EQ(toolkit.Requesters()[i].fileName, "Procedures_1.proc");
    }
  }
  std::filesystem::permissions(list, std::filesystem::perms(0644));
}

// The import's rewrite of the source that fails keeps the text in Quillstash
// and offers the requester, in the words of the moment.
TEST_F(WatchedWritesTest, AFailedRewriteAtAnImportOffersToSaveTheTextElsewhere) {
  session.SourceLines.ReplaceLine(1, "EndProcedure ; edited here");
  session.ImportFilesText = others.file("one.pb");
  WriteFileBytes(session.ImportFilesText, "Procedure One()\r\nEndProcedure\r\n");
  std::filesystem::permissions(session.SourcePath, std::filesystem::perms(0444));
  const std::string rescued = others.file("rescued.pb");
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.AnswerSaveFile(rescued);
  toolkit.QueueOther(MainWindow);
  toolkit.UserClick(ImportButton);
  RunLoopThenClose();
  std::filesystem::permissions(session.SourcePath, std::filesystem::perms(0644));

  EXPECT_EQ(ReadFileBytes(session.SourcePath), "Procedure Main()\r\nEndProcedure\r\n");
  EXPECT_EQ(ReadFileBytes(rescued), "Procedure Main()\r\nEndProcedure ; edited here\r\n");
  EXPECT_EQ(Titles(), std::vector<std::string>{"Nicht gespeichert"});
  EXPECT_NE(toolkit.Messages().back().text.find("geht der Import weiter"), std::string::npos);
  EXPECT_EQ(toolkit.Requesters().back().fileName, "main_1.pb");
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Gamma", "One"}));
}

}  // namespace
}  // namespace quill::test
