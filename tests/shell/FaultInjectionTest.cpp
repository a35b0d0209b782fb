// Walks every file the program writes through every fault the file layer can
// raise, on purpose rather than by chance: after a failed write the old file is
// byte for byte what it was, the writer's failure path ran, and no temporary
// file or open handle is left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "library/ProcedureListFile.h"
#include "shell/SafeWrite.h"
#include "source/SourceBuffer.h"
#include "support/FaultyFileSystem.h"
#include "support/MemoryFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using test::Fault;

const std::string kProgramDir = "/program/";
const std::string kProjectDir = "/projects/";
// Shorter than every new content, so that a full disk also stops an in-place
// rewrite that may reuse only the old file's bytes.
const std::string kOldBytes = "old\r\n";

struct ExpectedMessage {
  std::string title;
  std::string text;
};

// One file the program writes: where it lies, how the program writes it, and
// what the user is told when that fails.
struct WrittenFile {
  std::string name;
  std::string path;
  // Fills the session with what the writer is to write.
  std::function<void(Session&)> prepare;
  // The writer's result: 1 written, 0 failed.
  std::function<int(Session&)> write;
  std::string newBytes;
  std::vector<ExpectedMessage> failureMessages;
};

void PrepareSource(Session& session) {
  SplitSourceLines("Procedure Main()\r\n  Run()\r\nEndProcedure\r\n", session.SourceLines);
}

const std::string kNewSourceBytes = "Procedure Main()\r\n  Run()\r\nEndProcedure\r\n";

void PrepareLibrary(Session& session) {
  ProcedureRecord& record = session.LibraryProcedures.AddAfterCurrent();
  record.Name = "Foo";
  record.Parameters = "(keine)";
  record.Code = "Procedure Foo()\rEndProcedure";
  record.LineCount = 2;
}

std::string LibraryBytes() {
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  PrepareLibrary(session);
  return EncodeProcedureList(session.LibraryProcedures);
}

std::vector<WrittenFile> WrittenFiles() {
  const std::string source = kProjectDir + "main.pb";
  const std::string library = kProgramDir + "Procedures.proc";
  return {
      {"Source",
       source,
       PrepareSource,
       [source](Session& session) { return WriteSource(session, source); },
       kNewSourceBytes,
       {}},
      {"ProcedureList",
       library,
       PrepareLibrary,
       [library](Session& session) { return SaveProcedureList(session, library); },
       LibraryBytes(),
       {{"Fehler!",
         "Prozeduren konnten nicht unter dem Namen \"" + library + "\" gespeichert werden."}}},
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
};

std::vector<FaultCase> FaultCases() {
  return {
      {"WriteFailsHalfWay", {{Fault::WriteFailsAfterBytes, 7}}},
      {"WriteFailsAtOnce", {{Fault::WriteFailsAfterBytes, 0}}},
      {"SyncFails", {{Fault::SyncFails}}},
      {"CloseFails", {{Fault::CloseFails}}},
      {"RenameFails", {{Fault::RenameFails}}},
      {"DiskFull", {{Fault::DiskFull}}},
      // No temporary file can be made beside the target: the file is
      // rewritten in place, and every fault on that road must still leave the
      // old file whole.
      {"ReadOnlyFolder", {{Fault::ReadOnlyFolder}}, true},
      {"ReadOnlyFolderWriteFailsHalfWay",
       {{Fault::ReadOnlyFolder}, {Fault::WriteFailsAfterBytes, 7}}},
      {"ReadOnlyFolderWriteFailsAtOnce",
       {{Fault::ReadOnlyFolder}, {Fault::WriteFailsAfterBytes, 0}}},
      {"ReadOnlyFolderSyncFails", {{Fault::ReadOnlyFolder}, {Fault::SyncFails}}},
      {"ReadOnlyFolderCloseFails", {{Fault::ReadOnlyFolder}, {Fault::CloseFails}}},
      {"ReadOnlyFolderDiskFull", {{Fault::ReadOnlyFolder}, {Fault::DiskFull}}},
      // The old bytes cannot be read aside first, so the file is not touched.
      {"ReadOnlyFolderFileVanishes", {{Fault::ReadOnlyFolder}, {Fault::VanishesBeforeRead}}},
      {"ReadOnlyFolderReadFailsHalfWay",
       {{Fault::ReadOnlyFolder}, {Fault::ReadFailsAfterBytes, 2}}},
  };
}

struct Disk {
  Disk() {
    memory.AddFolder(kProgramDir);
    memory.AddFolder(kProjectDir);
  }
  test::MemoryFileSystem memory;
  test::FaultyFileSystem faulty{memory};
  test::RecordingDialogs dialogs;
  Session session{dialogs, faulty};
};

void Inject(test::FaultyFileSystem& files, const FaultCase& faultCase) {
  for (const InjectedFault& injected : faultCase.faults) {
    files.Inject(injected.fault, injected.bytes);
  }
}

std::vector<ExpectedMessage> Shown(const test::RecordingDialogs& dialogs) {
  std::vector<ExpectedMessage> shown;
  for (const auto& message : dialogs.messages) shown.push_back({message.title, message.text});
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
        SCOPED_TRACE(file.name + " / " + faultCase.name + (existed ? " / existing" : " / new"));
        Disk disk;
        if (existed) disk.memory.AddFile(file.path, kOldBytes, 0640);
        file.prepare(disk.session);
        Inject(disk.faulty, faultCase);

        const int result = file.write(disk.session);

        EXPECT_GT(disk.faulty.Strikes(), 0) << "the fault never struck";
        EXPECT_EQ(disk.memory.TemporaryFiles(), std::vector<std::string>{});
        EXPECT_EQ(disk.memory.OpenHandleCount(), 0u);
        // An in-place rewrite needs a file to rewrite.
        if (faultCase.writes && existed) {
          EXPECT_EQ(result, 1);
          EXPECT_EQ(disk.memory.Bytes(file.path), file.newBytes);
          EXPECT_EQ(disk.memory.Mode(file.path), 0640u);
          EXPECT_EQ(Shown(disk.dialogs), std::vector<ExpectedMessage>{});
          continue;
        }
        EXPECT_EQ(result, 0);
        EXPECT_EQ(disk.memory.HasFile(file.path), existed);
        if (existed) {
          EXPECT_EQ(disk.memory.Bytes(file.path), kOldBytes);
        }
        EXPECT_EQ(Shown(disk.dialogs), file.failureMessages);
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
    file.prepare(disk.session);
    EXPECT_EQ(file.write(disk.session), 1);
    EXPECT_EQ(disk.memory.Bytes(file.path), file.newBytes);
    EXPECT_EQ(disk.memory.Mode(file.path), 0640u);
    EXPECT_EQ(disk.memory.TemporaryFiles(), std::vector<std::string>{});
    EXPECT_EQ(Shown(disk.dialogs), std::vector<ExpectedMessage>{});
  }
}

// A symbolic link is written through; a fault leaves both the link and the
// file it names as they were.
TEST(FaultInjectionTest, ALinkedFileSurvivesAFailedRename) {
  Disk disk;
  disk.memory.AddFile(kProjectDir + "real/main.pb", kOldBytes);
  disk.memory.AddSymlink(kProjectDir + "main.pb", "real/main.pb");
  PrepareSource(disk.session);
  disk.faulty.Inject(Fault::RenameFails);

  EXPECT_EQ(WriteSource(disk.session, kProjectDir + "main.pb"), 0);
  EXPECT_EQ(disk.memory.Bytes(kProjectDir + "real/main.pb"), kOldBytes);
  EXPECT_EQ(disk.memory.FinalTarget(kProjectDir + "main.pb"), kProjectDir + "real/main.pb");
  EXPECT_EQ(disk.memory.TemporaryFiles(), std::vector<std::string>{});

  disk.faulty.Heal();
  EXPECT_EQ(WriteSource(disk.session, kProjectDir + "main.pb"), 1);
  EXPECT_EQ(disk.memory.Bytes(kProjectDir + "real/main.pb"), kNewSourceBytes);
  EXPECT_EQ(disk.memory.FinalTarget(kProjectDir + "main.pb"), kProjectDir + "real/main.pb");
}

// The real device that is always full: the operating system's error reaches
// the writer as a failed write.
TEST(FaultInjectionTest, TheRealFullDeviceFailsTheWrite) {
  FileSystem& files = RealFiles();
  const FileHandle device = files.OpenForRewrite("/dev/full");
  if (device == kNoFile) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EQ(files.Write(device, "bytes"), false);
  files.Close(device);
}

// Where no temporary file can be made, a link to a device that never ends is
// refused rather than read without bound for the copy of its old bytes.
TEST(FaultInjectionTest, AnInPlaceRewriteRefusesADeviceThatNeverEnds) {
  if (RealFiles().Query("/dev/full").kind != PathKind::File) GTEST_SKIP() << "no /dev/full here";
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
