#include "app/Startup.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/SessionFiles.h"
#include "platform/Paths.h"
#include "platform/RecoveryFile.h"
#include "source/ScanMachine.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Stands in for the main window: records what start-up asked of it and runs a
// test's actions in place of the event loop.
class StubUserInterface : public UserInterface {
 public:
  bool PrepareMainWindow() override {
    calls.push_back("prepare");
    return openSucceeds;
  }
  void RefreshListViews(int listMask) override {
    calls.push_back("refresh " + std::to_string(listMask));
  }
  void ShowMainWindow() override {
    calls.push_back("show");
    if (whenShown) whenShown();
  }
  void RunEventLoop() override {
    calls.push_back("loop");
    if (whileRunning) whileRunning();
  }
  void CloseAllWindows() override { calls.push_back("close"); }

  bool openSucceeds = true;
  std::function<void()> whileRunning;
  std::function<void()> whenShown;
  std::vector<std::string> calls;
};

constexpr char kSource[] =
    "; a small program\n"
    "Procedure Add(a, b)\n"
    "  ProcedureReturn a + b\n"
    "EndProcedure\n"
    "; IDE Options = PureBasic 6.00\n"
    "; ExecutableFormat=Console\n";
constexpr char kSourceAsWritten[] =
    "; a small program\r\n"
    "Procedure Add(a, b)\r\n"
    "  ProcedureReturn a + b\r\n"
    "EndProcedure\r\n"
    "; IDE Options = PureBasic 6.00\r\n";

class StartupTest : public ::testing::Test {
 protected:
  StartupTest() {
    session.ProgramDir = programDir.dir();
    sourcePath = work.file("main.pb");
    WriteFileBytes(sourcePath, kSource);
  }

  int Run(std::string_view argument) { return RunQuillstash(session, argument, ui); }
  bool Exists(const std::string& path) { return std::filesystem::exists(path); }
  std::string InProgramDir(const std::string& name) { return programDir.file(name); }

  test::TempDir programDir;
  test::TempDir work;
  test::RecordingDialogs dialogs;
  test::FaultyFileSystem files;
  Session session{dialogs, files};
  StubUserInterface ui;
  std::string sourcePath;
};

TEST_F(StartupTest, FirstRunReportsTheMissingListOnceAndWritesEverythingAtShutdown) {
  // The message comes before the window does; the window is on the screen
  // before the start-up copy is written, and the copy is there before the
  // event loop runs.
  ui.whenShown = [&] {
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_FALSE(Exists(InProgramDir("main.pb.tmp")));
  };
  ui.whileRunning = [&] { EXPECT_TRUE(Exists(InProgramDir("main.pb.tmp"))); };
  EXPECT_EQ(Run(sourcePath), 0);

  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Fehler");
  EXPECT_EQ(dialogs.messages[0].text,
            "Die Datei \"" + InProgramDir("Procedures.proc") +
                "\" kann nicht geöffnet werden.\r\rGrund: existiert nicht");
  EXPECT_EQ(ui.calls, (std::vector<std::string>{"prepare", "refresh 3", "show", "loop", "close"}));

  EXPECT_EQ(ReadFileBytes(sourcePath), kSourceAsWritten);
  EXPECT_EQ(ReadFileBytes(InProgramDir("main.pb.tmp")), kSourceAsWritten);
  EXPECT_EQ(ReadFileBytes(InProgramDir("Procedures.proc")), std::string("ProcFileV1\0\0", 12));
  const std::string dir = programDir.dir();
  EXPECT_EQ(ReadFileBytes(InProgramDir("Quillstash.ini")),
            "[Path]\r\n"
            "ProcedureFile = " +
                dir +
                "Procedures.proc\r\n"
                "ProcedureImportFile = \r\n"
                "ListMixFiles = \r\n"
                "ProcedureChooseDir = " +
                dir +
                "\r\n"
                "ProcedureMixDir = " +
                dir +
                "\r\n"
                "PBFileDir = " +
                dir + "\r\n");
  // The start-up copy first; then list, source and settings, in that order.
  EXPECT_EQ(files.replaced,
            (std::vector<std::string>{InProgramDir("main.pb.tmp"), InProgramDir("Procedures.proc"),
                                      sourcePath, InProgramDir("Quillstash.ini")}));
}

TEST_F(StartupTest, TheSourceIsScannedAndTheListLoadedBeforeTheWindowOpens) {
  bool checked = false;
  ui.whileRunning = [&] {
    ASSERT_EQ(session.SourceProcedures.Count(), 1u);
    EXPECT_EQ(session.SourceProcedures.At(0).Name, "Add");
    EXPECT_EQ(session.SourceProcedures.At(0).StartLine, 2);
    EXPECT_EQ(session.SourceLines.Count(), 6u);
    checked = true;
  };
  Run(sourcePath);
  EXPECT_TRUE(checked);
}

TEST_F(StartupTest, TheRequesterIsShownUntilAnExistingNonEmptyFileIsChosen) {
  // The requester is given the folder without its last separator.
  const std::string folder = work.path().string();
  WriteFileBytes(work.file("empty.pb"), "");
  struct Row {
    const char* name;
    std::string argument;
    std::string expectedFolder;
    std::string expectedName;
    std::vector<std::string> expectedMessages;
  };
  const std::string sub = work.file("sub");
  std::filesystem::create_directory(sub);
  const std::string missing = work.file("missing.pb");
  const std::string empty = work.file("empty.pb");
  const std::string nothing = sub + kFolderSeparator + "nothing.pb";
  const std::string notFound = "\" wurde nicht gefunden.";
  // Sparse: it takes no room on the disk. By the low 32 bits of its size
  // it would be "empty" or "not found".
  const std::string huge = work.file("huge.pb");
  WriteFileBytes(huge, "");
  std::filesystem::resize_file(huge, (std::uintmax_t{5} << 30) - 4096);
  const std::vector<Row> rows = {
      {"no argument", "", "", "", {"Die Datei \"" + nothing + notFound}},
      {"a folder", sub, folder, "sub", {"Die Datei \"" + nothing + notFound}},
      {"a folder with a trailing separator",
       sub + kFolderSeparator,
       sub,
       "",
       {"Die Datei \"" + nothing + notFound}},
      {"a missing file",
       missing,
       folder,
       "",
       {"Die Datei \"" + missing + notFound, "Die Datei \"" + nothing + notFound}},
      {"an empty file",
       empty,
       folder,
       "",
       {"Die Datei \"" + empty + "\" ist leer.", "Die Datei \"" + nothing + notFound}},
      {"a file larger than anything read (5 GiB)",
       huge,
       folder,
       "",
       {"Die Datei \"" + huge + "\" ist zu groß (über 4 GiB).",
        "Die Datei \"" + nothing + notFound}},
      // A file's name with a separator after it names no folder.
      {"a file with a trailing separator",
       sourcePath + kFolderSeparator,
       sourcePath,
       "",
       {"Die Datei \"" + sourcePath + kFolderSeparator + notFound,
        "Die Datei \"" + nothing + notFound}},
  };
  for (const Row& row : rows) {
    test::RecordingDialogs rowDialogs;
    Session rowSession(rowDialogs);
    rowSession.ProgramDir = programDir.dir();
    StubUserInterface rowUi;
    // First a name that does not exist either: the requester comes back in its folder.
    rowDialogs.requesterAnswers = {{sub + kFolderSeparator + "nothing.pb"}, {sourcePath}};
    EXPECT_EQ(RunQuillstash(rowSession, row.argument, rowUi), 0) << row.name;
    ASSERT_EQ(rowDialogs.requests.size(), 2u) << row.name;
    EXPECT_EQ(rowDialogs.requests[0].title, "Wählen sie eine PureBasic-Datei...");
    EXPECT_EQ(rowDialogs.requests[0].filter,
              "PureBasic-Datei (*.pb)|*.pb|PB Include-Datei (*.pbi)|*.pbi|Alle Dateien (*.*)|*.*");
    EXPECT_FALSE(rowDialogs.requests[0].multiSelect);
    EXPECT_EQ(rowDialogs.requests[0].folder, row.expectedFolder) << row.name;
    EXPECT_EQ(rowDialogs.requests[0].fileName, row.expectedName) << row.name;
    EXPECT_EQ(rowDialogs.requests[1].folder, sub) << row.name;
    EXPECT_EQ(rowDialogs.requests[1].fileName, "") << row.name;
    EXPECT_EQ(rowSession.SourcePath, sourcePath) << row.name;
    std::vector<std::string> shown;
    for (const auto& message : rowDialogs.messages) {
      if (message.icon == Icon::Error && message.title == "Fehler" &&
          message.text.find("Procedures.proc") == std::string::npos) {
        shown.push_back(message.text);
      }
    }
    EXPECT_EQ(shown, row.expectedMessages) << row.name;
  }
}

TEST_F(StartupTest, EndingWithoutSavingWritesNothing) {
  WriteFileBytes(InProgramDir("Quillstash.ini"), "[Path]\nProcedureFile = x.proc\n");
  struct Row {
    const char* name;
    std::function<void()> arrange;
    std::string argument;
    std::vector<std::string> written;
  };
  // The start-up copy comes before the window; nothing after it is written.
  const std::vector<Row> rows = {
      {"requester cancelled", [&] { dialogs.requesterAnswers = {{}}; }, "", {}},
      {"window cannot open",
       [&] { ui.openSucceeds = false; },
       sourcePath,
       {InProgramDir("main.pb.tmp")}},
      {"source cannot be read",
       [&] { files.Inject(test::Fault::VanishesBeforeRead, 0, sourcePath); },
       sourcePath,
       {}},
  };
  for (const Row& row : rows) {
    files.replaced.clear();
    files.Heal();
    ui.openSucceeds = true;
    ui.calls.clear();
    dialogs.messages.clear();
    row.arrange();
    EXPECT_EQ(Run(row.argument), 0) << row.name;
    // The window may have been built meanwhile; it never shows, nor stays.
    if (!ui.calls.empty()) {
      EXPECT_EQ(ui.calls, (std::vector<std::string>{"prepare", "close"})) << row.name;
    }
    EXPECT_EQ(files.replaced, row.written) << row.name;
    EXPECT_EQ(ReadFileBytes(sourcePath), kSource) << row.name;
    EXPECT_EQ(ReadFileBytes(InProgramDir("Quillstash.ini")), "[Path]\nProcedureFile = x.proc\n");
    EXPECT_FALSE(Exists(InProgramDir("x.proc"))) << row.name;
  }
  // The unreadable source is named in a message (the last row's only one).
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Fehler!");
  EXPECT_NE(dialogs.messages[0].text.find("\"" + sourcePath + "\""), std::string::npos);
}

// A procedure that holds the marker line keeps it and all that follows when
// the program only opens and closes the source: the cut takes the editor's
// settings block alone.
TEST_F(StartupTest, OpeningAndClosingKeepsTheCodeAfterAMarkerInsideAProcedure) {
  WriteFileBytes(sourcePath,
                 "Procedure Build()\r\n; ExecutableFormat=Console\r\n  Debug 1\r\nEndProcedure\r\n"
                 "; IDE Options = PureBasic 6.00\r\n; ExecutableFormat=Console\r\n; EnableXP\r\n");
  EXPECT_EQ(Run(sourcePath), 0);
  EXPECT_EQ(ReadFileBytes(sourcePath),
            "Procedure Build()\r\n; ExecutableFormat=Console\r\n  Debug 1\r\nEndProcedure\r\n"
            "; IDE Options = PureBasic 6.00\r\n");
}

// A file with NUL bytes is no PureBasic source: rewriting it as text lines at
// exit would destroy a library or a binary opened by mistake.
TEST_F(StartupTest, AFileWithNulBytesIsRefusedAsTheSourceAndNothingIsWritten) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {"a procedure list", std::string("ProcFileV1\x01\x00\x03\x00Foo", 16)},
      {"a UTF-16 text", std::string("\xff\xfeP\0r\0o\0c\0\r\0\n\0", 14)},
      {"a binary with one NUL far in", std::string(70000, 'x') + std::string(1, '\0') + "tail"},
  };
  for (const Row& row : rows) {
    WriteFileBytes(sourcePath, row.bytes);
    files.replaced.clear();
    dialogs.messages.clear();
    ui.calls.clear();
    EXPECT_EQ(Run(sourcePath), 0) << row.name;
    EXPECT_EQ(files.replaced, std::vector<std::string>{}) << row.name;
    EXPECT_EQ(ReadFileBytes(sourcePath), row.bytes) << row.name;
    EXPECT_EQ(ui.calls, (std::vector<std::string>{"prepare", "close"})) << row.name;
    ASSERT_EQ(dialogs.messages.size(), 1u) << row.name;
    EXPECT_EQ(dialogs.messages[0].text,
              "Die Datei \"" + sourcePath +
                  "\" kann nicht gelesen werden.\r\rGrund: enthält NUL-Bytes und ist keine "
                  "PureBasic-Quelldatei\r\rQuillstash wird beendet, ohne etwas zu speichern.")
        << row.name;
  }
}

// The scan and the list's read run side by side; what they say comes as one
// after the other would say it: the scan's message, then the list's.
TEST_F(StartupTest, TheScansMessageComesBeforeTheListsAndBothAreLoaded) {
  WriteFileBytes(sourcePath,
                 "Procedure Whole()\nEndProcedure\nProcedure Open()\nProcedure Nested()\n");
  WriteFileBytes(InProgramDir("Procedures.proc"), "ProcFileV0 of an older program");
  bool checked = false;
  ui.whileRunning = [&] {
    ASSERT_EQ(session.SourceProcedures.Count(), 1u);
    EXPECT_EQ(session.SourceProcedures.At(0).Name, "Whole");
    EXPECT_EQ(session.UnreadLibraryFile, InProgramDir("Procedures.proc"));
    checked = true;
  };
  EXPECT_EQ(Run(sourcePath), 0);
  EXPECT_TRUE(checked);
  ASSERT_GE(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].title, "Fehler!");
  EXPECT_EQ(dialogs.messages[0].text, UnclosedProcedureText("Open"));
  EXPECT_EQ(dialogs.messages[1].title, "Fehler!");
  EXPECT_EQ(dialogs.messages[1].text,
            "Die Datei \"" + InProgramDir("Procedures.proc") + "\" ist ungültig oder zu alt.");
}

// Another program holds the lock of a file that an interrupted rewrite left
// behind, until the program waits for it.
class LockedUntilWaitedFor : public test::FaultyFileSystem {
 public:
  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override {
    if (path == locked && !released) return kNoLock;
    return FaultyFileSystem::LockExclusive(path, waitMilliseconds);
  }
  std::string locked;
  bool released = false;
};

// The files load beside the window's making; the wait for a lock, which shows
// a window, still happens on the program's main thread, and what the read
// says comes before the scan's message and before the window.
TEST(StartupLoadTest, AWaitForALockIsTheMainThreadsAndTheReadSpeaksFirst) {
  test::TempDir programDir;
  test::TempDir work;
  test::RecordingDialogs dialogs;
  LockedUntilWaitedFor files;
  Session session(dialogs, files);
  session.ProgramDir = programDir.dir();
  WriteFileBytes(programDir.file("Procedures.proc"), std::string("ProcFileV1\0\0", 12));
  const std::string source = work.file("main.pb");
  WriteFileBytes(source, "Procedure Old()\nEndProcedure\n");
  files.locked = files.FinalTarget(source);
  ASSERT_NE(WriteRecoveryFile(files, files.locked, "Procedure New()\nProcedure Open()\n"), "");

  const std::thread::id mainThread = std::this_thread::get_id();
  std::vector<std::thread::id> waitedOn;
  session.waitForLock = [&](const std::string& path, int waitMilliseconds) {
    waitedOn.push_back(std::this_thread::get_id());
    files.released = true;
    return files.LockExclusive(path, waitMilliseconds);
  };
  StubUserInterface ui;
  std::vector<std::string> titlesBeforeTheWindow;
  ui.whenShown = [&] {
    for (const auto& message : dialogs.messages) titlesBeforeTheWindow.push_back(message.title);
  };
  EXPECT_EQ(RunQuillstash(session, source, ui), 0);

  // The read's wait, and shutdown's for its writes.
  ASSERT_FALSE(waitedOn.empty());
  EXPECT_EQ(waitedOn, std::vector<std::thread::id>(waitedOn.size(), mainThread));
  EXPECT_EQ(titlesBeforeTheWindow,
            (std::vector<std::string>{"Datei fertig geschrieben", "Fehler!"}));
  EXPECT_EQ(dialogs.messages.at(1).text, UnclosedProcedureText("New"));
}

// A count with its high bit set is no empty list: the list is not loaded and
// its file is protected like every list that failed to load.
TEST_F(StartupTest, AListWithANegativeCountIsBrokenAndKeptAtShutdown) {
  const std::string list = InProgramDir("Procedures.proc");
  const std::string broken = std::string("ProcFileV1\xff\xff", 12);
  WriteFileBytes(list, broken);
  ui.whileRunning = [&] { session.LibraryProcedures.AddAfterCurrent().Name = "New"; };
  dialogs.answers = {Answer::Ok, Answer::No, Answer::Ok};
  Run(sourcePath);
  ASSERT_GE(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text, "Die Datei \"" + list + "\" ist ungültig oder zu alt.");
  EXPECT_EQ(dialogs.messages[1].title, "Prozeduren-Liste ersetzen?");
  EXPECT_EQ(ReadFileBytes(list), broken);
}

#ifndef _WIN32
// A pipe as the source, the settings file or the procedure list would block
// start-up for ever before any window appeared; each is refused at once, the
// requester asks for another source, and nothing replaces the pipes at exit.
TEST_F(StartupTest, PipesAreRefusedAtOnceAndNeverReplaced) {
  const std::string pipe = work.file("pipe.pb");
  for (const std::string& path :
       {pipe, InProgramDir("Quillstash.ini"), InProgramDir("Procedures.proc")}) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0) << path;
  }
  dialogs.requesterAnswers = {{sourcePath}};
  dialogs.answers = {Answer::Ok, Answer::Ok};
  EXPECT_EQ(Run(pipe), 0);
  const auto notAFile = [](const std::string& path) {
    return "Die Datei \"" + path +
           "\" ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket) und wird nicht "
           "gelesen.";
  };
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].title, "Fehler");
  EXPECT_EQ(dialogs.messages[0].text, notAFile(pipe));
  EXPECT_EQ(dialogs.messages[1].text, notAFile(InProgramDir("Procedures.proc")));
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(session.SourcePath, sourcePath);
  for (const std::string& path :
       {pipe, InProgramDir("Quillstash.ini"), InProgramDir("Procedures.proc")}) {
    EXPECT_EQ(std::filesystem::is_fifo(path), true) << path;
  }
  EXPECT_EQ(ReadFileBytes(sourcePath), kSourceAsWritten);
}
#endif

class UnreadLibraryTest : public StartupTest {
 protected:
  UnreadLibraryTest() { WriteFileBytes(InProgramDir("Procedures.proc"), kOldFormat); }

  void CollectOneProcedure() {
    ui.whileRunning = [&] {
      auto& record = session.LibraryProcedures.AddAfterCurrent();
      record.Name = "Kept";
      record.SetCode("Procedure Kept()\rEndProcedure");
      record.LineCount = 2;
    };
  }

  static constexpr char kOldFormat[] = "ProcFileV0 from an older program";
};

TEST_F(UnreadLibraryTest, IsReplacedOnlyWhenTheUserAgrees) {
  CollectOneProcedure();
  dialogs.answers = {Answer::Ok, Answer::Yes};
  Run(sourcePath);
  ASSERT_EQ(dialogs.messages.size(), 2u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Die Datei \"" + InProgramDir("Procedures.proc") + "\" ist ungültig oder zu alt.");
  EXPECT_EQ(dialogs.messages[1].title, "Prozeduren-Liste ersetzen?");
  EXPECT_EQ(dialogs.messages[1].buttons, Buttons::YesNoDefaultNo);
  EXPECT_EQ(dialogs.messages[1].icon, Icon::Question);
  EXPECT_EQ(ReadFileBytes(InProgramDir("Procedures.proc")).substr(0, 10), "ProcFileV1");
}

TEST_F(UnreadLibraryTest, NoKeepsTheFileAndSavesTheLibraryUnderAFreeSiblingName) {
  WriteFileBytes(InProgramDir("Procedures_1.proc"), "somebody else's");
  CollectOneProcedure();
  dialogs.answers = {Answer::Ok, Answer::No, Answer::Ok};
  Run(sourcePath);
  EXPECT_EQ(ReadFileBytes(InProgramDir("Procedures.proc")), kOldFormat);
  EXPECT_EQ(ReadFileBytes(InProgramDir("Procedures_1.proc")), "somebody else's");
  EXPECT_EQ(ReadFileBytes(InProgramDir("Procedures_2.proc")).substr(0, 10), "ProcFileV1");
  ASSERT_EQ(dialogs.messages.size(), 3u);
  EXPECT_EQ(dialogs.messages[2].icon, Icon::Information);
  EXPECT_NE(dialogs.messages[2].text.find(InProgramDir("Procedures_2.proc")), std::string::npos);
}

TEST_F(UnreadLibraryTest, AnEmptyLibraryLeavesTheFileAloneWithoutAsking) {
  Run(sourcePath);
  EXPECT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(ReadFileBytes(InProgramDir("Procedures.proc")), kOldFormat);
  // The source and the settings are still written.
  EXPECT_EQ(ReadFileBytes(sourcePath), kSourceAsWritten);
  EXPECT_TRUE(Exists(InProgramDir("Quillstash.ini")));
}

TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsLeftAsItWas) {
  const std::string settings = InProgramDir("Quillstash.ini");
  WriteFileBytes(settings, "[Path]\nProcedureFile = /far/away/mine.proc\n");
  files.Inject(test::Fault::VanishesBeforeRead, 0, settings);
  Run(sourcePath);
  EXPECT_EQ(ReadFileBytes(settings), "[Path]\nProcedureFile = /far/away/mine.proc\n");
  // The run itself went on with the defaults and saved the rest.
  EXPECT_EQ(session.ProcedureFile, InProgramDir("Procedures.proc"));
  EXPECT_EQ(ReadFileBytes(sourcePath), kSourceAsWritten);
}

TEST_F(StartupTest, SettingsChooseTheListAndTheFoldersFollowIt) {
  const std::string lists = work.dir() + "lists" + kFolderSeparator;
  std::filesystem::create_directory(lists);
  WriteFileBytes(InProgramDir("Quillstash.ini"),
                 "[PATH]\nprocedurefile = " + lists + "my.proc\nListMixFiles = keep me  \n");
  dialogs.answers = {Answer::Ok};
  Run(sourcePath);
  EXPECT_EQ(session.ProcedureFile, lists + "my.proc");
  EXPECT_EQ(session.ProcedureChooseDir, lists);
  EXPECT_EQ(session.PBFileDir, lists);
  EXPECT_TRUE(Exists(lists + "my.proc"));
  const std::string settings = ReadFileBytes(InProgramDir("Quillstash.ini"));
  EXPECT_NE(settings.find("ListMixFiles = keep me  \r\n"), std::string::npos);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// What the strict reading passes over in the start-up source is told once,
// after the window is open, unless TellStrictSkips=0 or the source is read by
// the PureBasic reading.
TEST(StrictSkipsAtStartTest, TheNoticeComesOnceAfterTheWindowOpens) {
  struct Row {
    const char* what;
    std::string options;
    std::size_t notices;
  };
  const std::vector<Row> rows = {
      {"absent key", "", 1},
      {"switched off", "[Options]\r\nTellStrictSkips = 0\r\n", 0},
      {"the PureBasic reading", "[Options]\r\nSyntax = PureBasic\r\n", 0},
  };
  for (const Row& row : rows) {
    test::TempDir programDir;
    test::TempDir work;
    test::RecordingDialogs dialogs;
    Session session(dialogs);
    session.ProgramDir = programDir.dir();
    WriteFileBytes(programDir.file("Procedures.proc"), std::string("ProcFileV1\0\0", 12));
    if (!row.options.empty()) WriteFileBytes(programDir.file("Quillstash.ini"), row.options);
    WriteFileBytes(work.file("main.pb"),
                   "Procedure A()\nEndProcedure\n\tProcedure B()\n\tEndProcedure\n"
                   "procedure c() : endprocedure\n");
    StubUserInterface ui;
    std::size_t shownBeforeLoop = 99;
    ui.whileRunning = [&] { shownBeforeLoop = dialogs.messages.size(); };
    dialogs.messages.clear();
    EXPECT_EQ(RunQuillstash(session, work.file("main.pb"), ui), 0) << row.what;
    EXPECT_EQ(shownBeforeLoop, row.notices) << row.what;
    ASSERT_EQ(dialogs.messages.size(), row.notices) << row.what;
    if (row.notices == 0) continue;
    EXPECT_EQ(dialogs.messages[0].title, "Hinweis");
    EXPECT_EQ(dialogs.messages[0].text.substr(0, 96),
              "Die strengen Regeln haben 2 Prozeduren in 1 Datei nicht gelesen, die die "
              "PureBasic-Regeln lesen.");
  }
}

}  // namespace
}  // namespace quill
