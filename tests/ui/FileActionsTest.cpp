/*
 * Drives the main window's buttons for opening another procedure list, merging a list and
 * importing source files, and checks what the user is shown and what ends up in the session and on
 * disk. A test scripts the answers to file requesters and message boxes and queues the clicks;
 * RunLoopThenClose then works through them, so expectations stand after it or inside a queued
 * Check. Answers have to be scripted in the order in which the program asks. Session, toolkit and
 * the program folder dir come from UiTest, while lists and project are folders of this fixture.
 */
#include "ui/FileActions.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "library/ListMask.h"

namespace quill::test {
namespace {

using Names = std::vector<std::string>;

constexpr const char* kListFilter = "Prozeduren-Listen (*.proc)|*.proc|Alle Dateien (*.*)|*.*";
constexpr const char* kSourceFilter =
    "PureBasic Source (*.pb)|*.pb|PureBasic Include (*.pbi)|*.pbi|Alle Dateien (*.*)|*.*";

// Starts each test with a source in memory, a library that holds the single record "Gamma", and
// the window already shown. The source path names a file in project that SetUp does not write, so
// a test can tell whether the program created it.
class FileActionsTest : public UiTest {
 protected:
  // The members are built before this body runs, so lists already has its path. All three
  // remembered folders start at dir, so a choice made in lists or project shows up as a changed
  // folder.
  FileActionsTest() {
    std::filesystem::create_directories(lists.path());
    session.ProcedureChooseDir = dir.dir();
    session.ProcedureMixDir = dir.dir();
    session.PBFileDir = dir.dir();
  }

  void SetUp() override {
    SetSource(kSourceText);
    SetLibrary({ShortProcedure("Gamma")});
    session.SourcePath = project.file("main.pb");
    ShowMainWindow();
  }

  std::string WriteList(const std::string& name, const std::vector<ProcedureRecord>& records) {
    const std::string path = lists.file(name);
    WriteFileBytes(path, ProcedureFileBytes(records));
    return path;
  }

  std::string WriteSourceFile(const std::string& name, const std::string& bytes) {
    const std::string path = project.file(name);
    WriteFileBytes(path, bytes);
    return path;
  }

  // A failed ASSERT_LT returns from this helper before the index is used, but the calling test
  // goes on.
  void ExpectRequester(std::size_t index, const std::string& title, const std::string& filter,
                       bool multiSelect, const std::string& folder) {
    ASSERT_LT(index, toolkit.Requesters().size());
    const ShownRequester& requester = toolkit.Requesters()[index];
    EXPECT_EQ(requester.title, title);
    EXPECT_EQ(requester.filter, filter);
    EXPECT_EQ(requester.multiSelect, multiSelect);
    // The default path is a folder: it proposes no name and opens in it.
    EXPECT_EQ(requester.fileName, "");
    // rfind from position 0 can match only at the start, so this is a prefix test. The last
    // character of folder is cut off first, so a path ending in a separator also matches the same
    // path without it.
    EXPECT_EQ(requester.folder.rfind(folder.substr(0, folder.size() - 1), 0), 0u)
        << requester.folder;
  }

  // The source's text in memory: a settings block at the end, which the
  // import must keep as it is.
  const std::vector<std::string> kSourceText = {"Procedure Main()", "EndProcedure",
                                                "; IDE Options = PureBasic",
                                                "; ExecutableFormat=Console", "; CursorPosition=1"};

  TempDir lists;
  TempDir project;
};

// ---- Another procedure list ------------------------------------------------

TEST_F(FileActionsTest, ChoosingAnotherListAsksToSaveAndLoadsItUnlessCancelled) {
  struct Case {
    const char* name;
    Answer answer;
    bool saved;
    bool loaded;
  };
  const Case cases[] = {
      {"Yes saves the current list first", Answer::Yes, true, true},
      {"No loads without saving", Answer::No, false, true},
      {"Cancel loads nothing", Answer::Cancel, false, false},
  };
  const std::string currentFile = session.ProcedureFile;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round starts from the same state, since the one before may have saved the file and
    // swapped the library. With the file removed, its existence after the click proves a save in
    // this round.
    std::filesystem::remove(currentFile);
    SetLibrary({ShortProcedure("Gamma")});
    session.ProcedureFile = currentFile;
    session.ProcedureChooseDir = dir.dir();
    RefreshListViews(ui, kLibraryMask);
    const std::string chosen = WriteList("other.proc", {ShortProcedure("X"), ShortProcedure("Y")});
    // The toolkit keeps its records over all rounds, so this round's requester and question are
    // found by the counts taken here: the third round's question is Messages()[2].
    const auto requestsBefore = toolkit.Requesters().size();
    const auto messagesBefore = toolkit.Messages().size();

    toolkit.AnswerOpenFile({chosen});
    toolkit.AnswerMessage(c.answer);
    toolkit.UserClick(LibraryFileBrowseButton);
    // Gives the loop one more pass after the click, so that the controls can follow the session
    // before they are checked.
    toolkit.QueueOther(MainWindow);
    RunLoopThenClose();

    ExpectRequester(requestsBefore, "Prozeduren-Liste auswählen...", kListFilter, false, dir.dir());
    ASSERT_EQ(toolkit.Messages().size(), messagesBefore + 1);
    const ShownMessageBox& question = toolkit.Messages()[messagesBefore];
    EXPECT_EQ(question.title, "Automatisches Speichern?");
    EXPECT_EQ(question.text, "Soll die aktuelle Prozeduren-Liste gespeichert werden?");
    EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(question.icon, Icon::Question);

    // The folder is remembered even on Cancel, because the file was picked before the question
    // came.
    EXPECT_EQ(session.ProcedureChooseDir, lists.dir());
    EXPECT_EQ(std::filesystem::exists(currentFile), c.saved);
    if (c.saved) {
      EXPECT_EQ(ReadFileBytes(currentFile), ProcedureFileBytes({ShortProcedure("Gamma")}));
    }
    EXPECT_EQ(NamesOf(session.LibraryProcedures), (c.loaded ? Names{"X", "Y"} : Names{"Gamma"}));
    EXPECT_EQ(session.ProcedureFile, c.loaded ? chosen : currentFile);
    EXPECT_EQ(toolkit.Control(LibraryFileField).text, session.ProcedureFile);
    EXPECT_EQ(toolkit.Control(LibraryListView).RowCount(), c.loaded ? 2 : 1);
  }
}

// The requester comes before the question about saving, so an empty answer ends the action with no
// message box and the remembered folder as it was.
TEST_F(FileActionsTest, ACancelledListRequesterAsksNothingAndChangesNothing) {
  toolkit.AnswerOpenFile({});
  toolkit.UserClick(LibraryFileBrowseButton);
  RunLoopThenClose();

  EXPECT_EQ(toolkit.Messages().size(), 0u);
  EXPECT_EQ(session.ProcedureChooseDir, dir.dir());
  EXPECT_EQ(NamesOf(session.LibraryProcedures), Names{"Gamma"});
}

// The save happens before the chosen file is loaded, so the current list is on disk even though
// the load then fails. The failed load must leave the library and its file name alone.
TEST_F(FileActionsTest, AFileThatIsNoProcedureListKeepsTheCurrentOneAfterSavingIt) {
  const std::string chosen = lists.file("notes.txt");
  WriteFileBytes(chosen, "Einkaufsliste");
  const std::string currentFile = session.ProcedureFile;
  toolkit.AnswerOpenFile({chosen});
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(LibraryFileBrowseButton);
  RunLoopThenClose();

  ASSERT_EQ(toolkit.Messages().size(), 2u);
  EXPECT_EQ(toolkit.Messages()[1].title, "Fehler!");
  EXPECT_EQ(toolkit.Messages()[1].text, "Die Datei \"" + chosen + "\" ist ungültig oder zu alt.");
  EXPECT_EQ(toolkit.Messages()[1].icon, Icon::Error);
  EXPECT_EQ(ReadFileBytes(currentFile), ProcedureFileBytes({ShortProcedure("Gamma")}));
  EXPECT_EQ(session.ProcedureFile, currentFile);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), Names{"Gamma"});
}

// ---- Merging ---------------------------------------------------------------

TEST_F(FileActionsTest, ChoosingAMergeFileFillsTheFieldAndEnablesMischen) {
  const std::string chosen = WriteList("extra.proc", {ShortProcedure("X")});
  toolkit.AnswerOpenFile({});
  toolkit.UserClick(MergeBrowseButton);
  // Check queues its expectations between the user's actions, so this one sees the state after the
  // cancelled requester and before the second click. The lambda captures by reference, so the
  // locals it uses must live until RunLoopThenClose has run.
  Check([&] {
    EXPECT_EQ(session.MergeFileText, "");
    EXPECT_EQ(IsEnabled(MergeButton), false);
  });
  toolkit.AnswerOpenFile({chosen});
  toolkit.UserClick(MergeBrowseButton);
  toolkit.QueueOther(MainWindow);
  Check([&] {
    EXPECT_EQ(toolkit.Control(MergeFileField).text, chosen);
    EXPECT_EQ(IsEnabled(MergeButton), true);
  });
  RunLoopThenClose();

  ExpectRequester(0, "Prozeduren-Liste auswählen...", kListFilter, false, dir.dir());
  EXPECT_EQ(session.MergeFileText, chosen);
  EXPECT_EQ(session.ProcedureMixDir, lists.dir());
  EXPECT_EQ(NamesOf(session.LibraryProcedures), Names{"Gamma"});
}

// The library starts as Gamma. The first merge adds X and turns the file's Gamma into Gamma_1; the
// second finds those names taken and adds X_1 and Gamma_2. The field is emptied by each merge, so
// the file is chosen anew in both rounds.
TEST_F(FileActionsTest, MergingTheSameFileTwiceAddsItsRecordsTwiceUnderUniqueNames) {
  const std::string extra = WriteList("extra.proc", {ShortProcedure("X"), ShortProcedure("Gamma")});
  for (int i = 0; i < 2; ++i) {
    toolkit.AnswerOpenFile({extra});
    toolkit.UserClick(MergeBrowseButton);
    toolkit.QueueOther(MainWindow);  // the pass after the one that filled the field
    toolkit.UserClick(MergeButton);
  }
  toolkit.QueueOther(MainWindow);
  RunLoopThenClose();

  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Gamma", "X", "Gamma_1", "X_1", "Gamma_2"}));
  EXPECT_EQ(session.MergeFileText, "");
  EXPECT_EQ(toolkit.Control(MergeFileField).text, "");
  EXPECT_EQ(IsEnabled(MergeButton), false);
  EXPECT_EQ(session.ProcedureFile, dir.file("Procedures.proc"));
  EXPECT_EQ(toolkit.Messages().size(), 0u);
}

TEST_F(FileActionsTest, AFailedMergeShowsTheMessageAndKeepsTheFileForAnotherTry) {
  // Only the path is made, not the file, so the failure comes at the click on MergeButton and not
  // at the choice.
  const std::string missing = lists.file("gone.proc");
  toolkit.AnswerOpenFile({missing});
  toolkit.UserClick(MergeBrowseButton);
  toolkit.QueueOther(MainWindow);
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(MergeButton);
  RunLoopThenClose();

  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Fehler");
  EXPECT_EQ(toolkit.Messages()[0].text,
            "Die Datei \"" + missing + "\" kann nicht geöffnet werden.\r\rGrund: existiert nicht");
  EXPECT_EQ(session.MergeFileText, missing);
  EXPECT_EQ(IsEnabled(MergeButton), true);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), Names{"Gamma"});
}

// ---- Importing -------------------------------------------------------------

TEST_F(FileActionsTest, ChoosingImportFilesJoinsTheirPathsAndANewChoiceReplacesThem) {
  const std::string a = project.file("a.pb");
  const std::string b = project.file("b.pbi");
  const std::string c = project.file("c.pb");
  toolkit.AnswerOpenFile({a, b, c});
  toolkit.UserClick(ImportBrowseButton);
  Check([&] { EXPECT_EQ(session.ImportFilesText, a + ";" + b + ";" + c); });
  // Choosing c alone drops a and b, and the cancelled requester after it must leave c in place.
  toolkit.AnswerOpenFile({c});
  toolkit.UserClick(ImportBrowseButton);
  toolkit.AnswerOpenFile({});
  toolkit.UserClick(ImportBrowseButton);
  toolkit.QueueOther(MainWindow);
  RunLoopThenClose();

  ExpectRequester(0, "Quellcodes auswählen...", kSourceFilter, true, dir.dir());
  EXPECT_EQ(session.ImportFilesText, c);
  EXPECT_EQ(session.PBFileDir, project.dir());
  EXPECT_EQ(toolkit.Control(ImportFilesField).text, c);
  EXPECT_EQ(IsEnabled(ImportButton), true);
}

// One file is fine, one cannot be opened, one has a procedure that never
// closes. The library gains what could be read; the source text in memory
// stays exactly as it was, settings block included; no file is written.
TEST_F(FileActionsTest, ImportsWhatItCanAndKeepsTheSourceTextWhateverTheFilesHold) {
  // Gamma clashes with the library's own record and goes in as Gamma_1; Hello has a parameter and
  // three lines, which are checked below.
  const std::string good =
      WriteSourceFile("good.pb",
                      "Procedure Gamma()\r\nEndProcedure\r\n\r\nProcedure.s Hello(name.s)\r\n"
                      "  ProcedureReturn name\r\nEndProcedure\r\n");
  const std::string missing = project.file("missing.pb");
  // Fine is complete and is taken. Open meets the next Procedure line before its EndProcedure,
  // which ends the reading, so Next is not taken either.
  const std::string broken = WriteSourceFile(
      "broken.pb",
      "Procedure Fine()\nEndProcedure\nProcedure Open()\n  x = 1\nProcedure Next()\n"
      "EndProcedure\n");
  // A file in ProgramDir that only shares the source's name.
  const std::string stranger = dir.file("main.pb");
  WriteFileBytes(stranger, "fremde Datei");
  // Makes the text in memory differ from what the files hold, so a reload from disk during the
  // import would show in the comparison with textBefore.
  session.SourceLines.ReplaceLine(0, "Procedure Main() ; in memory only");
  const std::vector<std::string> textBefore = SourceText();
  const auto sourceRecordsBefore = NamesOf(session.SourceProcedures);

  toolkit.AnswerOpenFile({good, missing, broken});
  toolkit.UserClick(ImportBrowseButton);
  toolkit.QueueOther(MainWindow);
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(ImportButton);
  toolkit.QueueOther(MainWindow);
  RunLoopThenClose();

  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Fehler!");
  EXPECT_EQ(toolkit.Messages()[0].text,
            "Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen worden.\r\r"
            "Einlesevorgang abgebrochen.\r\rDatei: \"" +
                broken + "\"");
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Gamma", "Gamma_1", "Hello", "Fine"}));
  EXPECT_EQ(session.LibraryProcedures.At(2).Parameters, "name.s");
  EXPECT_EQ(session.LibraryProcedures.At(2).LineCount, 3);
  EXPECT_EQ(SourceText(), textBefore);
  EXPECT_EQ(NamesOf(session.SourceProcedures), sourceRecordsBefore);
  EXPECT_EQ(session.ImportFilesText, "");
  EXPECT_EQ(toolkit.Control(ImportFilesField).text, "");
  EXPECT_EQ(IsEnabled(ImportButton), false);
  EXPECT_EQ(toolkit.Control(LibraryListView).RowCount(), 4);
  EXPECT_EQ(ReadFileBytes(stranger), "fremde Datei");
  EXPECT_EQ(std::filesystem::exists(project.file("main.pb")), false);
}

// A source in ProgramDir is its own holding file: the import rewrites it with
// the current text, less the settings block, while memory keeps all of it.
TEST_F(FileActionsTest, AnImportRewritesASourceThatLiesInProgramDir) {
  session.SourcePath = dir.file("main.pb");
  WriteFileBytes(session.SourcePath, "alter Inhalt\r\n");
  session.SourceLines.ReplaceLine(1, "EndProcedure ; edited");
  const std::vector<std::string> textBefore = SourceText();
  // The path goes straight into the session, without a requester, so the loop gets a pass before
  // the click on ImportButton.
  session.ImportFilesText = WriteSourceFile("one.pb", "Procedure One()\r\nEndProcedure\r\n");
  toolkit.QueueOther(MainWindow);
  toolkit.UserClick(ImportButton);
  RunLoopThenClose();

  // Of the five lines in memory the first three are written, each ended with CR LF. The line ";
  // IDE Options = PureBasic" stays; the two settings lines below it are left out.
  EXPECT_EQ(ReadFileBytes(session.SourcePath),
            "Procedure Main()\r\nEndProcedure ; edited\r\n; IDE Options = PureBasic\r\n");
  EXPECT_EQ(SourceText(), textBefore);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Gamma", "One"}));
}

// Splitting at ";" gives a path that ends in "a" and the bare name "b.pb". Neither names the file
// written here, so nothing is imported, and there is no message, just as for a missing file.
TEST_F(FileActionsTest, APathWithASemicolonFallsApartIntoTwoEntriesThatAreSkipped) {
  const std::string odd = WriteSourceFile("a;b.pb", "Procedure Odd()\r\nEndProcedure\r\n");
  session.ImportFilesText = odd;
  toolkit.QueueOther(MainWindow);
  toolkit.UserClick(ImportButton);
  RunLoopThenClose();

  EXPECT_EQ(toolkit.Messages().size(), 0u);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), Names{"Gamma"});
  EXPECT_EQ(SourceText(), kSourceText);
}

}  // namespace
}  // namespace quill::test
