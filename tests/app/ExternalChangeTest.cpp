// Whole runs on the scripted toolkit in which another program (an editor
// beside Quillstash, a second Quillstash) changes the source or the procedure
// list while the window is open. Shutdown must not write over that change
// unasked, and must not mistake the program's own writes for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/ExternalChange.h"
#include "app/Startup.h"
#include "library/ProcedureListFile.h"
#include "support/FaultyFileSystem.h"
#include "ui/MainUserInterface.h"
#include "ui/UiTestFixture.h"

namespace quill::test {
namespace {

// LF line ends and an editor-settings block: the file as loaded differs from
// the bytes the program writes, as most real sources do.
constexpr char kSource[] =
    "Procedure Main()\n"
    "EndProcedure\n"
    "; IDE Options = PureBasic 6.00\n"
    "; ExecutableFormat=Console\n";
constexpr char kSourceAsWritten[] =
    "Procedure Main()\r\n"
    "EndProcedure\r\n"
    "; IDE Options = PureBasic 6.00\r\n";
// After ">>" of the library's Lib to the end of the source: above the
// editor's settings, which begin at "; IDE Options = ".
constexpr char kSourceWithLib[] =
    "Procedure Main()\r\n"
    "EndProcedure\r\n"
    "\r\n"
    "Procedure Lib()\r\n"
    "EndProcedure\r\n"
    "\r\n"
    "; IDE Options = PureBasic 6.00\r\n";
constexpr char kEditedSource[] = "; saved by the editor\n";

enum class OtherProgram { Nothing, Edits, Deletes };

class ExternalChangeTest : public UiTest {
 protected:
  ExternalChangeTest() {
    sourcePath = project.file("main.pb");
    WriteFileBytes(sourcePath, kSource);
    WriteFileBytes(ListPath(), LibBytes());
  }

  std::string ListPath() const { return dir.file("Procedures.proc"); }
  static std::string LibBytes() { return ProcedureFileBytes({ShortProcedure("Lib")}); }
  static std::string OtherListBytes() { return ProcedureFileBytes({ShortProcedure("Other")}); }

  void ChangeFile(OtherProgram other, const std::string& path, const std::string& bytes) {
    toolkit.QueueAction([=] {
      if (other == OtherProgram::Edits) WriteFileBytes(path, bytes);
      if (other == OtherProgram::Deletes) std::filesystem::remove(path);
    });
  }

  // ">>" of the library's first record to the source's end row.
  void CopyLibToSource() {
    toolkit.UserSelectRow(LibraryListView, 0);
    toolkit.UserSelectRow(SourceListView, 1);
    toolkit.UserClick(ToSourceButton);
  }

  void DescribeFirstLibraryRecord(const std::string& text) {
    toolkit.UserActivateRow(LibraryListView, 0);
    toolkit.UserType(DescriptionField, text);
    toolkit.UserClick(DescriptionOkButton);
  }

  void RunProgram() {
    toolkit.QueueClose(MainWindow);
    MainUserInterface userInterface(session, toolkit);
    EXPECT_EQ(RunQuillstash(session, sourcePath, userInterface), 0);
  }

  std::optional<std::string> Contents(const std::string& path) const {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return ReadFileBytes(path);
  }

  TempDir project;
  std::string sourcePath;
};

std::string ChangedQuestion(const std::string& path, const std::string& what) {
  return "Die Datei \"" + path +
         "\" wurde während der Arbeit mit Quillstash von einem anderen Programm geändert.\r\r"
         "Soll sie mit " +
         what + " aus Quillstash überschrieben werden?";
}

std::string DeletedQuestion(const std::string& path, const std::string& what) {
  return "Die Datei \"" + path +
         "\" wurde während der Arbeit mit Quillstash von einem anderen Programm gelöscht.\r\r"
         "Soll sie mit " +
         what + " aus Quillstash neu angelegt werden?";
}

// A test name from a row's name: its letters and digits.
template <typename Row>
std::string RowName(const ::testing::TestParamInfo<Row>& info) {
  std::string name;
  for (const char c : info.param.name) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

struct SourceRow {
  std::string name;
  OtherProgram other;
  bool userChangesSource;
  std::optional<Answer> answer;
  std::optional<std::string> expectedSource;
  std::optional<std::string> expectedSibling;
};

class SourceRuleTest : public ExternalChangeTest,
                       public ::testing::WithParamInterface<SourceRow> {};

TEST_P(SourceRuleTest, ShutdownTreatsTheSourceByWhoChangedIt) {
  const SourceRow& row = GetParam();
  ChangeFile(row.other, sourcePath, kEditedSource);
  if (row.userChangesSource) CopyLibToSource();
  if (row.answer) toolkit.AnswerMessage(*row.answer);
  if (row.answer == Answer::No) toolkit.AnswerMessage(Answer::Ok);
  RunProgram();

  const std::string sibling = project.file("main_1.pb");
  EXPECT_EQ(Contents(sourcePath), row.expectedSource);
  EXPECT_EQ(Contents(sibling), row.expectedSibling);
  // Nobody changed the list: it is simply saved again.
  EXPECT_EQ(Contents(ListPath()), LibBytes());

  const auto& messages = toolkit.Messages();
  ASSERT_EQ(messages.size(), row.answer ? (row.answer == Answer::No ? 2u : 1u) : 0u);
  if (!row.answer) return;
  // Yes destroys the other program's change, so No is the default; where it
  // deleted the file, Yes destroys nothing, and the question says what
  // happened.
  if (row.other == OtherProgram::Deletes) {
    EXPECT_EQ(messages[0].title, "Datei gelöscht");
    EXPECT_EQ(messages[0].text, DeletedQuestion(sourcePath, "dem Quelltext"));
    EXPECT_EQ(messages[0].buttons, Buttons::YesNo);
  } else {
    EXPECT_EQ(messages[0].title, "Datei geändert");
    EXPECT_EQ(messages[0].text, ChangedQuestion(sourcePath, "dem Quelltext"));
    EXPECT_EQ(messages[0].buttons, Buttons::YesNoDefaultNo);
  }
  EXPECT_EQ(messages[0].icon, Icon::Question);
  if (row.answer != Answer::No) return;
  EXPECT_EQ(messages[1].title, "Quelltext gespeichert");
  EXPECT_EQ(messages[1].text, "Der Quelltext wurde unter dem Namen \"" + sibling +
                                  "\" gespeichert.\r\rDie Datei \"" + sourcePath +
                                  "\" bleibt unverändert.");
  EXPECT_EQ(messages[1].buttons, Buttons::Ok);
  EXPECT_EQ(messages[1].icon, Icon::Information);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SourceRuleTest,
    ::testing::Values(
        SourceRow{"nobody changed it", OtherProgram::Nothing, false, {}, kSourceAsWritten, {}},
        SourceRow{"only the user changed it", OtherProgram::Nothing, true, {}, kSourceWithLib, {}},
        SourceRow{"only the editor changed it", OtherProgram::Edits, false, {}, kEditedSource, {}},
        SourceRow{"only the editor deleted it", OtherProgram::Deletes, false, {}, std::nullopt, {}},
        SourceRow{"both changed it then overwrite",
                  OtherProgram::Edits,
                  true,
                  Answer::Yes,
                  kSourceWithLib,
                  {}},
        SourceRow{"both changed it then keep", OtherProgram::Edits, true, Answer::No, kEditedSource,
                  kSourceWithLib},
        SourceRow{"deleted while the user changed it then keep", OtherProgram::Deletes, true,
                  Answer::No, std::nullopt, kSourceWithLib}),
    RowName<SourceRow>);

struct ListRow {
  std::string name;
  OtherProgram other;
  bool userChangesList;
  std::optional<Answer> answer;
  bool expectOurList;
  bool expectSibling;
};

class ListRuleTest : public ExternalChangeTest, public ::testing::WithParamInterface<ListRow> {};

TEST_P(ListRuleTest, ShutdownTreatsTheListByWhoChangedIt) {
  const ListRow& row = GetParam();
  ChangeFile(row.other, ListPath(), OtherListBytes());
  if (row.userChangesList) DescribeFirstLibraryRecord("Neu");
  if (row.answer) toolkit.AnswerMessage(*row.answer);
  if (row.answer == Answer::No) toolkit.AnswerMessage(Answer::Ok);
  RunProgram();

  const std::string ours = ProcedureFileBytes({Procedure(
      "Lib", "(keine)", {"Procedure Lib()", "EndProcedure"}, row.userChangesList ? "Neu" : "")});
  const std::string theirs = row.other == OtherProgram::Edits ? OtherListBytes() : LibBytes();
  const std::string sibling = dir.file("Procedures_1.proc");
  EXPECT_EQ(Contents(ListPath()), row.expectOurList ? ours : theirs);
  EXPECT_EQ(Contents(sibling), row.expectSibling ? std::optional(ours) : std::nullopt);
  // Nobody changed the source: it is simply written again.
  EXPECT_EQ(Contents(sourcePath), kSourceAsWritten);

  const auto& messages = toolkit.Messages();
  ASSERT_EQ(messages.size(), row.answer ? (row.answer == Answer::No ? 2u : 1u) : 0u);
  if (!row.answer) return;
  EXPECT_EQ(messages[0].title, "Datei geändert");
  EXPECT_EQ(messages[0].text, ChangedQuestion(ListPath(), "der Prozeduren-Liste"));
  // Yes destroys the other program's change, so No is the default.
  EXPECT_EQ(messages[0].buttons, Buttons::YesNoDefaultNo);
  EXPECT_EQ(messages[0].icon, Icon::Question);
  if (row.answer != Answer::No) return;
  EXPECT_EQ(messages[1].title, "Prozeduren-Liste gespeichert");
  EXPECT_EQ(messages[1].icon, Icon::Information);
  EXPECT_EQ(messages[1].text, "Die Prozeduren wurden unter dem Namen \"" + sibling +
                                  "\" gespeichert.\r\rDie Datei \"" + ListPath() +
                                  "\" bleibt unverändert.");
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ListRuleTest,
    ::testing::Values(
        ListRow{"nobody changed it", OtherProgram::Nothing, false, {}, true, false},
        ListRow{"only the user changed it", OtherProgram::Nothing, true, {}, true, false},
        ListRow{"only another program changed it", OtherProgram::Edits, false, {}, false, false},
        ListRow{"both changed it then overwrite", OtherProgram::Edits, true, Answer::Yes, true,
                false},
        ListRow{"both changed it then keep", OtherProgram::Edits, true, Answer::No, false, true}),
    RowName<ListRow>);

// The import rewrites a source that lies in the program's folder (it is the
// holding file there). That write is the run's own: a later change by the
// user is written at shutdown without a question.
TEST_F(ExternalChangeTest, TheImportRewriteOfTheSourceIsTheRunsOwn) {
  sourcePath = dir.file("main.pb");
  WriteFileBytes(sourcePath, kSource);
  WriteFileBytes(project.file("lib.pb"), "Procedure Imported()\nEndProcedure\n");
  toolkit.AnswerOpenFile({project.file("lib.pb")});
  toolkit.UserClick(ImportBrowseButton);
  toolkit.QueueOther(MainWindow);
  toolkit.UserClick(ImportButton);
  toolkit.QueueAction([&] { EXPECT_EQ(ReadFileBytes(sourcePath), kSourceAsWritten); });
  CopyLibToSource();
  RunProgram();

  EXPECT_EQ(toolkit.Messages().size(), 0u);
  EXPECT_EQ(ReadFileBytes(sourcePath), kSourceWithLib);
}

// Saving the list on "Automatisches Speichern?" is the run's own write too;
// here the chosen file then fails to load, so the saved list stays current.
TEST_F(ExternalChangeTest, SavingTheListBeforeSwitchingIsTheRunsOwn) {
  const std::string notAList = project.file("notes.proc");
  WriteFileBytes(notAList, "no list");
  DescribeFirstLibraryRecord("Eins");
  toolkit.AnswerOpenFile({notAList});
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(LibraryFileBrowseButton);
  DescribeFirstLibraryRecord("Zwei");
  RunProgram();

  ASSERT_EQ(toolkit.Messages().size(), 2u);
  EXPECT_EQ(toolkit.Messages()[1].text, "Die Datei \"" + notAList + "\" ist ungültig oder zu alt.");
  EXPECT_EQ(ReadFileBytes(ListPath()),
            ProcedureFileBytes(
                {Procedure("Lib", "(keine)", {"Procedure Lib()", "EndProcedure"}, "Zwei")}));
}

// After switching to another list, that list is the one watched: another
// program's change to it survives when the user changed nothing since.
TEST_F(ExternalChangeTest, TheListSwitchedToIsWatched) {
  const std::string other = project.file("other.proc");
  WriteFileBytes(other, OtherListBytes());
  toolkit.AnswerOpenFile({other});
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(LibraryFileBrowseButton);
  const std::string edited = ProcedureFileBytes({ShortProcedure("Edited")});
  ChangeFile(OtherProgram::Edits, other, edited);
  RunProgram();

  EXPECT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(ReadFileBytes(other), edited);
  EXPECT_EQ(ReadFileBytes(ListPath()), LibBytes());
}

// A window that opens and is closed at once.
// Once the user kept the other program's version, the run's later writes of
// the source (each import's rewrite of a source in ProgramDir, the exit) go to
// the one copy, unasked, until the file changes once more.
TEST_F(ExternalChangeTest, OneCopyForEachOutsideChange) {
  sourcePath = dir.file("main.pb");
  WriteFileBytes(sourcePath, kSource);
  WriteFileBytes(project.file("one.pb"), "Procedure One()\r\nEndProcedure\r\n");
  const auto importOne = [this] {
    toolkit.QueueAction([this] { session.ImportFilesText = project.file("one.pb"); });
    // An event of its own, so that the button's state follows the text.
    toolkit.QueueOther(MainWindow);
    toolkit.UserClick(ImportButton);
  };
  const std::string first = dir.file("main_1.pb");
  const std::string second = dir.file("main_2.pb");
  ChangeFile(OtherProgram::Edits, sourcePath, kEditedSource);
  CopyLibToSource();
  toolkit.AnswerMessage(Answer::No);
  toolkit.AnswerMessage(Answer::Ok);
  importOne();
  toolkit.QueueAction([&] { EXPECT_EQ(Contents(first), kSourceWithLib); });
  // The run's text changes, the kept file does not: no question, the same copy.
  toolkit.QueueAction([this] { session.SourceLines.ReplaceLine(0, "Procedure Main() ; here"); });
  importOne();
  toolkit.QueueAction([&] {
    EXPECT_EQ(Contents(first).value_or("").substr(0, 25), "Procedure Main() ; here\r\n");
    EXPECT_EQ(Contents(second), std::nullopt);
  });
  // A second outside change is a new question and a new copy.
  ChangeFile(OtherProgram::Edits, sourcePath, "; saved again\n");
  toolkit.AnswerMessage(Answer::No);
  toolkit.AnswerMessage(Answer::Ok);
  RunProgram();

  EXPECT_EQ(Contents(sourcePath), "; saved again\n");
  EXPECT_EQ(Contents(first).value_or("").substr(0, 25), "Procedure Main() ; here\r\n");
  EXPECT_EQ(Contents(second), Contents(first));
  std::vector<std::string> titles;
  for (const auto& message : toolkit.Messages()) titles.push_back(message.title);
  EXPECT_EQ(titles, (std::vector<std::string>{"Datei geändert", "Quelltext gespeichert",
                                              "Datei geändert", "Quelltext gespeichert"}));
}

class ClosedAtOnce : public UserInterface {
 public:
  bool PrepareMainWindow() override { return true; }
  void RefreshListViews(int) override {}
  void ShowMainWindow() override {}
  void RunEventLoop() override {}
  void CloseAllWindows() override {}
};

// Another program saves the source right after start-up has read it: the
// first look at the file after the load already finds the other text.
class SavedRightAfterTheLoad : public FaultyFileSystem {
 public:
  FileHandle OpenForReading(const std::string& path) override {
    if (path == source && ++opens == 2) WriteFileBytes(path, kEditedSource);
    return FaultyFileSystem::OpenForReading(path);
  }
  std::string source;
  int opens = 0;
};

TEST(ExternalChangeDuringStartupTest, AChangeRightAfterTheLoadIsNotTakenForTheLoadedText) {
  TempDir programDir;
  TempDir project;
  RecordingDialogs dialogs;
  SavedRightAfterTheLoad files;
  files.source = project.file("main.pb");
  WriteFileBytes(files.source, kSource);
  WriteFileBytes(programDir.file("Procedures.proc"), ProcedureFileBytes({}));
  Session session(dialogs, files);
  session.ProgramDir = programDir.dir();
  ClosedAtOnce ui;

  EXPECT_EQ(RunQuillstash(session, files.source, ui), 0);
  // Read once by the load, which notes what it read, and looked at again by
  // shutdown.
  EXPECT_EQ(files.opens, 2);
  EXPECT_EQ(dialogs.messages.size(), 0u);
  EXPECT_EQ(ReadFileBytes(files.source), kEditedSource);
}

// The fingerprint of a file read in pieces of any size equals that of its
// bytes taken at once, and a change of any single byte changes it: the hash
// walks its input in blocks, and a file is hashed as it is read.
TEST(FingerprintTest, AFileAndItsBytesHaveOneFingerprintHoweverTheyAreRead) {
  TempDir folder;
  RecordingDialogs dialogs;
  // Reads cut into pieces that fall anywhere.
  FaultyFileSystem files;
  Session session(dialogs, files);
  session.ProgramDir = folder.dir();
  for (const std::size_t length : {0u, 1u, 7u, 31u, 32u, 33u, 65u, 65536u, 65569u, 200003u}) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + length) % 251);
    WriteFileBytes(folder.file("f"), bytes);
    const FileFingerprint whole = FingerprintOfBytes(bytes);
    for (const std::size_t cut : {std::size_t{1}, std::size_t{5}, std::size_t{32}, SIZE_MAX}) {
      files.readChunk = cut;
      EXPECT_EQ(FingerprintOfFile(session, "f"), whole) << length << " bytes, reads of " << cut;
    }
    for (std::size_t at = 0; at < length; at += 1 + length / 9) {
      std::string changed = bytes;
      changed[at] = static_cast<char>(changed[at] ^ 0x40);
      EXPECT_NE(FingerprintOfBytes(changed).hash, whole.hash) << length << " bytes, byte " << at;
    }
  }
}

// What the list was loaded from stands for what the writer would write only
// when the two are the same bytes; a file the writer would write otherwise is
// fingerprinted by its encoding, as before.
TEST(FingerprintTest, AListAsLoadedIsFingerprintedAsTheWriterWouldWriteIt) {
  const auto le = [](std::uint32_t value, int width) {
    std::string bytes;
    for (int i = 0; i < width; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
  };
  const auto record = [&](const std::string& name, const std::string& beforeMarker) {
    return le(static_cast<std::uint32_t>(name.size()), 2) + name + le(7, 2) + "(keine)" + le(4, 4) +
           "Code" + le(0, 4) + beforeMarker + "\xFF";
  };
  const std::string header = "ProcFileV1" + le(2, 2);
  struct Row {
    const char* name;
    std::string bytes;
    bool asRead;
  };
  const Row rows[] = {
      {"as the writer writes it", header + record("A", "") + record("B", ""), true},
      {"a byte after the last record", header + record("A", "") + record("B", "") + "x", false},
      {"bytes before a marker", header + record("A", "junk") + record("B", ""), false},
      {"a name cut at a NUL", header + record(std::string("A\0z", 3), "") + record("B", ""), false},
  };
  for (const Row& row : rows) {
    TempDir folder;
    RecordingDialogs dialogs;
    Session session(dialogs);
    session.ProgramDir = folder.dir();
    WriteFileBytes(folder.file("list.proc"), row.bytes);
    ASSERT_EQ(LoadWatchedLibrary(session, "list.proc"), 1) << row.name;
    const FileFingerprint written =
        FingerprintOfBytes(EncodeProcedureList(session.LibraryProcedures));
    EXPECT_EQ(session.LibraryBaseline.text, written) << row.name;
    EXPECT_EQ(session.LibraryBaseline.file == written, row.asRead) << row.name;
  }
}

}  // namespace
}  // namespace quill::test
