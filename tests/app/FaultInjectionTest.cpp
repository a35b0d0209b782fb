// Walks every file the program writes through every fault the file layer can
// raise, on purpose rather than by chance: after a failed write the old file is
// byte for byte what it was, the writer's failure path ran, and no temporary
// file or open handle is left behind.
#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "app/ExternalChange.h"
#include "app/SettingsStore.h"
#include "app/Startup.h"
#include "app/WatchedWrites.h"
#include "library/ProcedureListFile.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "source/SourceBuffer.h"
#include "support/FaultyFileSystem.h"
#include "support/MemoryFileSystem.h"
#include "support/TestSupport.h"
#include "ui/FileActions.h"
#include "ui/MainWindow.h"
#include "ui/UiContext.h"
#include "ui/scripted/ScriptedToolkit.h"

namespace quill {
namespace {

using test::Fault;

// Built with the platform's separator, as the path helpers cut at it.
const std::string kProgramDir = std::string("/program") + kFolderSeparator;
const std::string kProjectDir = std::string("/projects") + kFolderSeparator;
// Shorter than every new content, so that a full disk also stops an in-place
// rewrite that may reuse only the old file's bytes.
const std::string kOldBytes = "old\r\n";

struct ExpectedMessage {
  std::string title;
  std::string text;
};

struct Disk {
  Disk() {
    memory.AddFolder(kProgramDir);
    memory.AddFolder(kProjectDir);
    session.ProgramDir = kProgramDir;
  }
  test::MemoryFileSystem memory;
  test::FaultyFileSystem faulty{memory};
  test::RecordingDialogs dialogs;
  Session session{dialogs, faulty};
};

// A writer whose caller does not look at its result; its row checks instead
// that the program went on.
constexpr int kUnreported = -1;

// One file the program writes: where it lies, how the program writes it
// (through the real operation that writes it), and what the user is told when
// that fails.
struct WrittenFile {
  std::string name;
  std::string path;
  // Sets up what the writer needs and runs it; 1 written, 0 failed, or
  // kUnreported.
  std::function<int(Disk&)> write;
  std::string newBytes;
  std::vector<ExpectedMessage> failureMessages;
  // What follows the reason in each failure message: the way out it offers.
  std::string afterReason;
};

const std::string kNewSourceBytes = "Procedure Main()\r\n  Run()\r\nEndProcedure\r\n";

void PrepareSource(Session& session) {
  SplitSourceLines(kNewSourceBytes, session.SourceLines);
}

void PrepareLibrary(Session& session) {
  ProcedureRecord& record = session.LibraryProcedures.AddAfterCurrent();
  record.Name = "Foo";
  record.Parameters = "(keine)";
  record.SetCode("Procedure Foo()\rEndProcedure");
  record.LineCount = 2;
}

std::string LibraryBytes() {
  ProcedureList library;
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  PrepareLibrary(session);
  return EncodeProcedureList(session.LibraryProcedures);
}

void PrepareSettings(Session& session) {
  session.SettingsPath = kProgramDir + "Quillstash.ini";
  session.ProcedureFile = kProgramDir + "Procedures.proc";
  session.ProcedureChooseDir = kProgramDir;
  session.ProcedureMixDir = kProgramDir;
  session.PBFileDir = kProjectDir;
}

const std::string kSettingsBytes =
    "[Path]\r\nProcedureFile = " + kProgramDir +
    "Procedures.proc\r\nProcedureImportFile = \r\nListMixFiles = \r\nProcedureChooseDir = " +
    kProgramDir + "\r\nProcedureMixDir = " + kProgramDir + "\r\nPBFileDir = " + kProjectDir +
    "\r\n";

// The main window that start-up cannot open: the run ends right after the
// start-up copy, with nothing else written.
class WindowFails : public UserInterface {
 public:
  bool PrepareMainWindow() override {
    reached = true;
    return false;
  }
  void RefreshListViews(int) override {}
  void ShowMainWindow() override { ADD_FAILURE() << "a window that failed to open was shown"; }
  void RunEventLoop() override {}
  void CloseAllWindows() override {}
  bool reached = false;
};

int RunStartupUpToTheWindow(Disk& disk) {
  const std::string source = kProjectDir + "main.pb";
  disk.memory.AddFile(source, "Procedure Main()\n  Run()\nEndProcedure\n");
  disk.memory.AddFile(kProgramDir + "Procedures.proc", LibraryBytes());
  WindowFails ui;
  RunQuillstash(disk.session, source, ui);
  // A start-up copy that cannot be written stops nothing.
  EXPECT_EQ(ui.reached, true);
  return kUnreported;
}

// The import with a source in the program's folder, where the holding file is
// the source itself. Whatever becomes of that file, the text stays in memory;
// only a successful rewrite is noted as the run's own.
int ImportWithTheSourceInTheProgramFolder(Disk& disk) {
  PrepareSource(disk.session);
  disk.session.SourcePath = kProgramDir + "main.pb";
  const std::vector<std::string> text(disk.session.SourceLines.begin(),
                                      disk.session.SourceLines.end());
  ScriptedToolkit toolkit;
  UiContext ui{disk.session, toolkit};
  EXPECT_EQ(OpenMainWindow(ui), true);
  // A failed rewrite offers the requester; Cancel keeps the text in memory.
  disk.dialogs.requesterAnswers = {{}};
  ImportSourceFiles(ui);
  EXPECT_EQ(
      std::vector<std::string>(disk.session.SourceLines.begin(), disk.session.SourceLines.end()),
      text);
  return disk.session.SourceBaseline.taken ? 1 : 0;
}

// The save after "Automatisches Speichern?" when the user switches lists: the
// outside-change guard reads the file first. Where a read fault keeps it from
// seeing the file as loaded, it asks, and the user lets the save go on.
int SaveListOnSwitch(Disk& disk) {
  const std::string list = kProgramDir + "Procedures.proc";
  PrepareLibrary(disk.session);
  disk.session.ProcedureFile = list;
  DiskBaseline& baseline = disk.session.LibraryBaseline;
  baseline.taken = true;
  baseline.file = disk.memory.HasFile(list)
                      ? FingerprintOfBytes(disk.memory.Bytes(list))
                      : FileFingerprint{FileFingerprint::State::Missing, 0, 0};
  disk.dialogs.answers = {Answer::Yes};
  // A failed save asks for the way out: "Zurück" keeps the work loaded.
  disk.dialogs.buttonAnswers = {2};
  return SaveLibraryDuringRun(disk.session) == RunSave::Written ? 1 : 0;
}

std::vector<WrittenFile> WrittenFiles() {
  const std::string source = kProjectDir + "main.pb";
  const std::string library = kProgramDir + "Procedures.proc";
  return {
      {"Source",
       source,
       [source](Disk& disk) {
         PrepareSource(disk.session);
         return WriteSource(disk.session.SourceLines, disk.session.Env(), source);
       },
       kNewSourceBytes,
       {},
       ""},
      {"ProcedureList",
       library,
       [library](Disk& disk) {
         PrepareLibrary(disk.session);
         return SaveProcedureList(disk.session.LibraryProcedures, disk.session.Env(), library);
       },
       LibraryBytes(),
       {{"Fehler!",
         "Prozeduren konnten nicht unter dem Namen \"" + library + "\" gespeichert werden."}},
       ""},
      {"Settings",
       kProgramDir + "Quillstash.ini",
       [](Disk& disk) {
         PrepareSettings(disk.session);
         return WriteSettings(disk.session) ? 1 : 0;
       },
       kSettingsBytes,
       {},
       ""},
      {"StartupCopy",
       kProgramDir + "main.pb.tmp",
       RunStartupUpToTheWindow,
       kNewSourceBytes,
       {},
       ""},
      {"ImportHoldingFile",
       kProgramDir + "main.pb",
       ImportWithTheSourceInTheProgramFolder,
       kNewSourceBytes,
       {{"Nicht gespeichert", "Der Quelltext konnte nicht in die Datei \"" + kProgramDir +
                                  "main.pb\" geschrieben werden."}},
       "\r\rIm folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" geht der "
       "Import weiter; Quillstash behält den Quelltext bis zum Beenden."},
      {"ListSavedOnSwitch",
       library,
       SaveListOnSwitch,
       LibraryBytes(),
       {{"Nicht gespeichert",
         "Die Prozeduren-Liste konnte nicht in die Datei \"" + library + "\" geschrieben werden."}},
       "\r\rMit \"Anderswo speichern...\" wählen sie eine andere Datei; mit \"Nicht speichern\" "
       "wird die gewählte Liste geladen, ohne die Prozeduren-Liste zu speichern; mit \"Zurück\" "
       "bleibt die Liste mit ihrer Arbeit geladen."},
  };
}

struct InjectedFault {
  Fault fault;
  std::size_t bytes = 0;
};

struct FaultCase {
  std::string name;
  std::vector<InjectedFault> faults;
  // Only an in-place rewrite without a fault may succeed.
  bool writes = false;
  // The fault concerns a file that is there already.
  bool needsExistingFile = false;
  // What a failure message gives as the reason (FileFailure.h).
  std::string reason;
};

std::vector<FaultCase> FaultCases() {
  const std::string kDeviceError = "Fehler des Datenträgers beim Lesen oder Schreiben";
  return {
      {"WriteFailsHalfWay", {{Fault::WriteFailsAfterBytes, 7}}, false, false, kDeviceError},
      {"WriteFailsAtOnce", {{Fault::WriteFailsAfterBytes, 0}}, false, false, kDeviceError},
      {"SyncFails", {{Fault::SyncFails}}, false, false, kDeviceError},
      {"CloseFails", {{Fault::CloseFails}}, false, false, kDeviceError},
      {"RenameFails", {{Fault::RenameFails}}, false, false, kDeviceError},
      {"DiskFull", {{Fault::DiskFull}}, false, false, "kein Platz mehr auf dem Datenträger"},
      // No temporary file can be made beside the target: the file is
      // rewritten in place, and every fault on that road must still leave the
      // old file whole.
      {"ReadOnlyFolder", {{Fault::ReadOnlyFolder}}, true, false, "keine Zugriffsrechte"},
      {"ReadOnlyFolderWriteFailsHalfWay",
       {{Fault::ReadOnlyFolder}, {Fault::WriteFailsAfterBytes, 7}},
       false,
       false,
       kDeviceError},
      {"ReadOnlyFolderWriteFailsAtOnce",
       {{Fault::ReadOnlyFolder}, {Fault::WriteFailsAfterBytes, 0}},
       false,
       false,
       kDeviceError},
      {"ReadOnlyFolderSyncFails",
       {{Fault::ReadOnlyFolder}, {Fault::SyncFails}},
       false,
       false,
       kDeviceError},
      {"ReadOnlyFolderCloseFails",
       {{Fault::ReadOnlyFolder}, {Fault::CloseFails}},
       false,
       false,
       kDeviceError},
      {"ReadOnlyFolderDiskFull",
       {{Fault::ReadOnlyFolder}, {Fault::DiskFull}},
       false,
       false,
       "kein Platz mehr auf dem Datenträger"},
      // The old bytes cannot be read aside first, so the file is not touched.
      {"ReadOnlyFolderFileVanishes",
       {{Fault::ReadOnlyFolder}, {Fault::VanishesBeforeRead}},
       false,
       false,
       "existiert nicht"},
      {"ReadOnlyFolderReadFailsHalfWay",
       {{Fault::ReadOnlyFolder}, {Fault::ReadFailsAfterBytes, 2}},
       false,
       false,
       kDeviceError},
      // A file without write permission is never replaced, whatever the
      // folder allows.
      {"ReadOnlyFile", {{Fault::ReadOnlyFile}}, false, true, "schreibgeschützt"},
      {"ReadOnlyFileInReadOnlyFolder",
       {{Fault::ReadOnlyFolder}, {Fault::ReadOnlyFile}},
       false,
       true,
       "schreibgeschützt"},
  };
}

// Read faults strike only the written file itself, where the in-place
// rewrite reads its old bytes first. (By its name: the safe write reaches the
// file under its final path, which may be spelt differently.)
void Inject(test::FaultyFileSystem& files, const FaultCase& faultCase, const std::string& path) {
  for (const InjectedFault& injected : faultCase.faults) {
    files.Inject(injected.fault, injected.bytes, FileNamePart(path));
  }
}

// The error messages shown; a question of the outside-change guard on the way
// is no failure message.
std::vector<ExpectedMessage> Shown(const test::RecordingDialogs& dialogs) {
  std::vector<ExpectedMessage> shown;
  for (const auto& message : dialogs.messages) {
    if (message.icon == Icon::Error) shown.push_back({message.title, message.text});
  }
  return shown;
}

bool operator==(const ExpectedMessage& a, const ExpectedMessage& b) {
  return a.title == b.title && a.text == b.text;
}

void PrintTo(const ExpectedMessage& message, std::ostream* out) {
  *out << message.title << ": " << message.text;
}

TEST(FaultInjectionTest, EveryWrittenFileSurvivesEveryFault) {
  for (const WrittenFile& file : WrittenFiles()) {
    for (const FaultCase& faultCase : FaultCases()) {
      for (const bool existed : {true, false}) {
        if (faultCase.needsExistingFile && !existed) continue;
        SCOPED_TRACE(file.name + " / " + faultCase.name + (existed ? " / existing" : " / new"));
        Disk disk;
        if (existed) disk.memory.AddFile(file.path, kOldBytes, 0640);
        Inject(disk.faulty, faultCase, file.path);

        const int result = file.write(disk);

        EXPECT_GT(disk.faulty.Strikes(), 0) << "the fault never struck";
        EXPECT_EQ(disk.memory.TemporaryFiles(), std::vector<std::string>{});
        EXPECT_EQ(disk.memory.OpenHandleCount(), 0u);
        // An in-place rewrite needs a file to rewrite.
        if (faultCase.writes && existed) {
          if (result != kUnreported) {
            EXPECT_EQ(result, 1);
          }
          EXPECT_EQ(disk.memory.Bytes(file.path), file.newBytes);
          EXPECT_EQ(disk.memory.Mode(file.path), 0640u);
          EXPECT_EQ(Shown(disk.dialogs), std::vector<ExpectedMessage>{});
          continue;
        }
        if (result != kUnreported) {
          EXPECT_EQ(result, 0);
        }
        EXPECT_EQ(disk.memory.HasFile(file.path), existed);
        if (existed) {
          EXPECT_EQ(disk.memory.Bytes(file.path), kOldBytes);
        }
        // A new file in a folder that takes none fails before any other
        // fault can strike.
        const bool folderRefuses =
            !existed && std::any_of(faultCase.faults.begin(), faultCase.faults.end(),
                                    [](const InjectedFault& injected) {
                                      return injected.fault == Fault::ReadOnlyFolder;
                                    });
        const std::string reason = folderRefuses ? "keine Zugriffsrechte" : faultCase.reason;
        std::vector<ExpectedMessage> expected = file.failureMessages;
        for (ExpectedMessage& message : expected) {
          message.text += "\r\rGrund: " + reason + file.afterReason;
        }
        EXPECT_EQ(Shown(disk.dialogs), expected);
      }
    }
  }
}

// Without a fault each writer replaces the file, keeping its permission bits,
// and leaves nothing else behind: the table above tests what it claims.
TEST(FaultInjectionTest, EveryWrittenFileIsWrittenWithoutAFault) {
  for (const WrittenFile& file : WrittenFiles()) {
    SCOPED_TRACE(file.name);
    Disk disk;
    disk.memory.AddFile(file.path, kOldBytes, 0640);
    const int result = file.write(disk);
    if (result != kUnreported) {
      EXPECT_EQ(result, 1);
    }
    EXPECT_EQ(disk.memory.Bytes(file.path), file.newBytes);
    EXPECT_EQ(disk.memory.Mode(file.path), 0640u);
    EXPECT_EQ(disk.memory.TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(Shown(disk.dialogs), std::vector<ExpectedMessage>{});
  }
}

// The main window, shown and closed at once.
class ClosedAtOnce : public UserInterface {
 public:
  bool PrepareMainWindow() override {
    open = true;
    return true;
  }
  void RefreshListViews(int) override {}
  void ShowMainWindow() override { shown = true; }
  void RunEventLoop() override {}
  void CloseAllWindows() override { open = false; }
  bool open = false;
  bool shown = false;
};

struct ReadFaultCase {
  std::string name;
  std::string path;
  Fault fault;
  std::vector<ExpectedMessage> messages;
  // The run ends before the window, writing nothing.
  bool endsAtStartup;
};

// Start-up reads the source and the list; a read that fails, at once or half
// way, must never turn into a write of what little was read.
TEST(FaultInjectionTest, EveryReadFaultAtStartupKeepsTheFileThatWasRead) {
  const std::string source = kProjectDir + "main.pb";
  const std::string library = kProgramDir + "Procedures.proc";
  const std::string sourceBytes = "Procedure Main()\n  Run()\nEndProcedure\n; more text\n";
  const auto unreadableSource = [&source](const std::string& reason) {
    return ExpectedMessage{"Fehler!", "Die Datei \"" + source +
                                          "\" kann nicht gelesen werden.\r\rGrund: " + reason +
                                          "\r\rQuillstash wird beendet, ohne etwas zu speichern."};
  };
  const std::string deviceError = "Fehler des Datenträgers beim Lesen oder Schreiben";
  const std::vector<ReadFaultCase> cases = {
      {"SourceReadFailsHalfWay",
       source,
       Fault::ReadFailsAfterBytes,
       {unreadableSource(deviceError)},
       true},
      {"SourceVanishes",
       source,
       Fault::VanishesBeforeRead,
       {unreadableSource("existiert nicht")},
       true},
      {"ListReadFailsHalfWay",
       library,
       Fault::ReadFailsAfterBytes,
       {{"Fehler!", "Die Datei \"" + library +
                        "\" kann nicht vollständig gelesen werden.\r\rGrund: " + deviceError}},
       false},
      {"ListVanishes",
       library,
       Fault::VanishesBeforeRead,
       {{"Fehler",
         "Die Datei \"" + library + "\" kann nicht geöffnet werden.\r\rGrund: existiert nicht"}},
       false},
  };
  for (const ReadFaultCase& readCase : cases) {
    SCOPED_TRACE(readCase.name);
    Disk disk;
    disk.memory.AddFile(source, sourceBytes);
    disk.memory.AddFile(library, LibraryBytes());
    const std::string oldBytes = disk.memory.Bytes(readCase.path);
    disk.faulty.Inject(readCase.fault, oldBytes.size() / 2, readCase.path);
    ClosedAtOnce ui;

    EXPECT_EQ(RunQuillstash(disk.session, source, ui), 0);

    EXPECT_GT(disk.faulty.Strikes(), 0);
    EXPECT_EQ(Shown(disk.dialogs), readCase.messages);
    EXPECT_EQ(disk.memory.Bytes(readCase.path), oldBytes);
    // A run that ends at start-up never shows its window, nor leaves it.
    EXPECT_EQ(ui.shown, !readCase.endsAtStartup);
    EXPECT_EQ(ui.open, false);
    if (readCase.endsAtStartup) {
      EXPECT_EQ(disk.memory.Paths().size(), 2u);
      EXPECT_EQ(disk.memory.Bytes(library), LibraryBytes());
    } else {
      EXPECT_EQ(disk.memory.Bytes(source),
                "Procedure Main()\r\n  Run()\r\nEndProcedure\r\n; more text\r\n");
    }
    EXPECT_EQ(disk.memory.TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(disk.memory.OpenHandleCount(), 0u);
  }
}

// LoadSource keeps its contract (1, with the lines read before the error);
// LoadSourceFile tells the caller that those lines are not the whole file.
TEST(FaultInjectionTest, ASourceReadThatBreaksOffIsReportedWithTheLinesSoFar) {
  Disk disk;
  disk.memory.AddFile(kProjectDir + "main.pb", "one\ntwo\nthree\n");
  disk.faulty.Inject(Fault::ReadFailsAfterBytes, 8);
  EXPECT_EQ(LoadSourceFile(disk.session.SourceLines, disk.session.Env(), kProjectDir + "main.pb"),
            ReadStatus::ReadError);
  EXPECT_EQ(
      std::vector<std::string>(disk.session.SourceLines.begin(), disk.session.SourceLines.end()),
      (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(LoadSource(disk.session.SourceLines, disk.session.Env(), kProjectDir + "main.pb"), 1);
  disk.faulty.Heal();
  EXPECT_EQ(LoadSourceFile(disk.session.SourceLines, disk.session.Env(), kProjectDir + "main.pb"),
            ReadStatus::Complete);
  EXPECT_EQ(disk.session.SourceLines.Count(), 3u);
}

// A symbolic link is written through; a fault leaves both the link and the
// file it names as they were.
TEST(FaultInjectionTest, ALinkedFileSurvivesAFailedRename) {
  Disk disk;
  disk.memory.AddFile(kProjectDir + "real/main.pb", kOldBytes);
  disk.memory.AddSymlink(kProjectDir + "main.pb", "real/main.pb");
  PrepareSource(disk.session);
  disk.faulty.Inject(Fault::RenameFails);

  EXPECT_EQ(WriteSource(disk.session.SourceLines, disk.session.Env(), kProjectDir + "main.pb"), 0);
  EXPECT_EQ(disk.memory.Bytes(kProjectDir + "real/main.pb"), kOldBytes);
  EXPECT_EQ(disk.memory.FinalTarget(kProjectDir + "main.pb"),
            disk.memory.FinalTarget(kProjectDir + "real/main.pb"));
  EXPECT_EQ(disk.memory.TemporaryFiles(), std::vector<std::string>{});

  disk.faulty.Heal();
  EXPECT_EQ(WriteSource(disk.session.SourceLines, disk.session.Env(), kProjectDir + "main.pb"), 1);
  EXPECT_EQ(disk.memory.Bytes(kProjectDir + "real/main.pb"), kNewSourceBytes);
  EXPECT_EQ(disk.memory.FinalTarget(kProjectDir + "main.pb"),
            disk.memory.FinalTarget(kProjectDir + "real/main.pb"));
}

#ifndef _WIN32
// A writer killed at any moment leaves the file either as it was or as it
// was to become, never in between: the new bytes go to a temporary file that
// only a rename puts in place. (The killed writer cannot remove its temporary
// file; that costs disk space, never data.)
TEST(FaultInjectionTest, AKilledWriterLeavesTheOldOrTheNewFileWhole) {
  test::TempDir temp;
  const std::string target = temp.file("main.pb");
  const std::string oldBytes(std::size_t{1} << 20, 'o');
  const std::string newBytes(std::size_t{3} << 20, 'n');
  std::mt19937 random(7);
  int interrupted = 0;
  for (int round = 0; round < 20; ++round) {
    test::WriteFileBytes(target, oldBytes);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
      for (bool fresh = true;; fresh = !fresh) {
        WriteFileSafely(RealFiles(), target, fresh ? newBytes : oldBytes);
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);

    const std::string bytes = test::ReadFileBytes(target);
    const std::string seen = bytes == oldBytes ? "old" : bytes == newBytes ? "new" : "damaged";
    EXPECT_NE(seen, "damaged") << "round " << round << ": " << bytes.size() << " bytes";
    for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
      if (entry.path() == target) continue;
      ++interrupted;
      std::filesystem::remove(entry.path());
    }
  }
  // Some kill struck while a temporary file was being written.
  EXPECT_GT(interrupted, 0);
}
#endif

// The real device that is always full: the operating system's error reaches
// the writer as a failed write.
TEST(FaultInjectionTest, TheRealFullDeviceFailsTheWrite) {
  FileSystem& files = RealFiles();
  const FileHandle device = files.OpenForRewrite("/dev/full");
  if (device == kNoFile) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(files.Write(device, "bytes"), false);
  files.Close(device);
}

// A procedure list named in the settings may be something that never ends;
// it is refused before a byte is read instead of filling memory.
TEST(FaultInjectionTest, AListThatNeverEndsIsRefused) {
  if (RealFiles().Query("/dev/zero").kind != PathKind::Other) GTEST_SKIP() << "no /dev/zero here";
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  EXPECT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "/dev/zero", 1), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text,
            "Die Datei \"/dev/zero\" ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein "
            "Socket) und wird nicht gelesen.");
}

// Where no temporary file can be made, a link to a device that never ends is
// refused rather than read without bound for the copy of its old bytes.
TEST(FaultInjectionTest, AnInPlaceRewriteRefusesADeviceThatNeverEnds) {
  if (RealFiles().Query("/dev/full").kind != PathKind::Other) GTEST_SKIP() << "no /dev/full here";
  test::TempDir temp;
  const std::string link = temp.file("main.pb");
  std::filesystem::create_symlink("/dev/full", link);
  test::FaultyFileSystem files(RealFiles());
  files.Inject(Fault::ReadOnlyFolder);

  EXPECT_EQ(WriteFileSafely(files, link, kNewSourceBytes), false);
  EXPECT_EQ(std::filesystem::is_symlink(link), true);
}

}  // namespace
}  // namespace quill
