// A file that must be rewritten where it is (hard links, a folder that takes no
// new file), its writer killed at every step and at bytes inside each write:
// the file is left old or new, or a complete recovery file that the next read
// finishes; nothing in between survives the next read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/InputReader.h"
#include "platform/RecoveryFile.h"
#include "platform/SafeWrite.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Fault;
using test::FaultyFileSystem;
using test::NamesIn;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Ends the process, as a kill would, before its `killBeforeStep`-th changing
// step (creating, opening, writing, syncing, closing, removing), or inside the
// write that crosses `killAtByte` bytes written in all, after those bytes.
class KillingFiles : public FaultyFileSystem {
 public:
  int killBeforeStep = -1;
  long long killAtByte = -1;
  int steps = 0;
  long long written = 0;

  FileHandle CreatePrivateFile(const std::string& path) override {
    Step();
    return FaultyFileSystem::CreatePrivateFile(path);
  }
  FileHandle OpenForRewrite(const std::string& path) override {
    Step();
    return FaultyFileSystem::OpenForRewrite(path);
  }
  bool Write(FileHandle file, std::string_view data) override {
    Step();
    if (killAtByte >= written && killAtByte < written + static_cast<long long>(data.size())) {
      FaultyFileSystem::Write(file, data.substr(0, static_cast<std::size_t>(killAtByte - written)));
      ::_exit(9);
    }
    written += static_cast<long long>(data.size());
    return FaultyFileSystem::Write(file, data);
  }
  bool Sync(FileHandle file) override {
    Step();
    return FaultyFileSystem::Sync(file);
  }
  bool Close(FileHandle file) override {
    Step();
    return FaultyFileSystem::Close(file);
  }
  bool Remove(const std::string& path) override {
    Step();
    return FaultyFileSystem::Remove(path);
  }

 private:
  void Step() {
    if (steps++ == killBeforeStep) ::_exit(9);
  }
};

// Old and new content of different sizes and bytes, large enough that the
// writes come in several pieces.
std::string Content(char seed, std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = static_cast<char>(static_cast<std::size_t>(seed) + i % 61);
  return bytes;
}

class InterruptedRewriteTest : public testing::Test {
 protected:
  void SetUp() override {
    target = dir.file("main.pb");
    link = dir.file("copy.pb");
    WriteFileBytes(target, oldBytes);
    ASSERT_EQ(::link(target.c_str(), link.c_str()), 0);
  }

  // Runs the rewrite in a child that `setUp` prepares; its exit status.
  int RewriteInChild(const std::function<void(KillingFiles&)>& setUp) {
    const pid_t child = ::fork();
    if (child == 0) {
      KillingFiles files;
      setUp(files);
      ::_exit(WriteFileSafely(files, target, newBytes) ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // The changing steps of one whole rewrite.
  int StepsOfARewrite(const std::function<void(KillingFiles&)>& setUp) {
    KillingFiles files;
    setUp(files);
    WriteFileBytes(target, oldBytes);
    EXPECT_EQ(WriteFileSafely(files, target, newBytes), true);
    WriteFileBytes(target, oldBytes);
    return files.steps;
  }

  TempDir dir;
  TempDir userFolder;
  std::string target;
  std::string link;
  const std::string oldBytes = Content('a', 300001);
  const std::string newBytes = Content('A', 400003);
};

// What is on disk after the kill, and what the next read makes of it.
struct Seen {
  int oldFiles = 0;
  int newFiles = 0;
  int finished = 0;
};

void CheckAfterKill(const std::string& target, const std::string& link, const std::string& oldBytes,
                    const std::string& newBytes, const std::string& userFolder, Seen& seen,
                    const std::string& where) {
  const std::string before = ReadFileBytes(target);
  int told = 0;
  FaultyFileSystem reader;
  reader.userDataFolder = userFolder;
  reader.recovery.onFinished = [&told](const std::string&) { ++told; };
  std::string read;
  ASSERT_EQ(ReadWholeFile(reader, link, read), ReadStatus::Complete) << where;
  EXPECT_TRUE(read == oldBytes || read == newBytes) << where << ": " << read.size() << " bytes";
  EXPECT_EQ(ReadFileBytes(target), read) << where;
  EXPECT_EQ(fs::hard_link_count(target), 2u) << where;
  if (before == oldBytes) ++seen.oldFiles;
  if (before == newBytes) ++seen.newFiles;
  if (told > 0) {
    ++seen.finished;
    EXPECT_EQ(read, newBytes) << where;
  }
}

TEST_F(InterruptedRewriteTest, AKillAtAnyStepLeavesOldNewOrWhatTheNextReadFinishes) {
  struct Place {
    const char* name;
    std::function<void(KillingFiles&)> setUp;
    std::string recoveryFolder;
  };
  const std::string user = userFolder.dir();
  const std::vector<Place> places = {
      {"beside the file", [](KillingFiles&) {}, ""},
      {"in the per-user folder",
       [user](KillingFiles& files) {
         files.Inject(Fault::ReadOnlyFolder);
         files.userDataFolder = user;
       },
       user + "recovery/"},
  };
  for (const Place& place : places) {
    Seen seen;
    const int steps = StepsOfARewrite(place.setUp);
    std::vector<std::function<void(KillingFiles&)>> kills;
    for (int step = 0; step <= steps; ++step) {
      kills.push_back([step](KillingFiles& files) { files.killBeforeStep = step; });
    }
    const long long total = static_cast<long long>(2 * newBytes.size() + 24 + oldBytes.size());
    for (long long byte : {0LL, 1LL, 65536LL, 400003LL, 400003LL + 23, 400003LL + 24,
                           400003LL + 24 + 200000, 2LL * 400003 + 23}) {
      if (byte < total) kills.push_back([byte](KillingFiles& files) { files.killAtByte = byte; });
    }
    for (std::size_t k = 0; k < kills.size(); ++k) {
      const std::string where = std::string(place.name) + ", kill " + std::to_string(k);
      WriteFileBytes(target, oldBytes);
      RewriteInChild([&](KillingFiles& files) {
        place.setUp(files);
        kills[k](files);
      });
      CheckAfterKill(target, link, oldBytes, newBytes, user, seen, where);
      // The read leaves no recovery file behind, wherever it stood.
      EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"main.pb", "copy.pb"})) << where;
      if (!place.recoveryFolder.empty() && fs::exists(place.recoveryFolder)) {
        EXPECT_EQ(NamesIn(place.recoveryFolder), std::set<std::string>{}) << where;
      }
    }
    // Every kind of outcome happened: before the recovery file was whole, the
    // old file; after, a finished rewrite; once the file was whole, the new one.
    EXPECT_GT(seen.oldFiles, 0) << place.name;
    EXPECT_GT(seen.finished, 0) << place.name;
    EXPECT_GT(seen.newFiles, 0) << place.name;
  }
}

// A recovery file whose writer still holds the lock is neither trusted nor
// removed: the reader waits as long as it is told, then reads the file as it
// is; once the writer is gone, the next read finishes the rewrite.
TEST_F(InterruptedRewriteTest, ARecoveryFileOfALiveWriterWaitsForItsLock) {
  FaultyFileSystem files;
  const std::string recovery = WriteRecoveryFile(files, target, newBytes);
  ASSERT_NE(recovery, "");
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const LockHandle lock = RealFiles().LockExclusive(target, 1000);
    const char byte = lock == kNoLock ? 'n' : 'y';
    (void)::write(ready[1], &byte, 1);
    char done = 0;
    (void)::read(release[0], &done, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  std::vector<std::string> waited;
  files.recovery.lockWaitMilliseconds = 50;
  files.recovery.onWait = [&waited](const std::string& path) { waited.push_back(path); };
  std::string read;
  EXPECT_EQ(ReadWholeFile(files, target, read), ReadStatus::Complete);
  EXPECT_EQ(read, oldBytes);
  EXPECT_EQ(waited, std::vector<std::string>{target});
  EXPECT_EQ(fs::exists(recovery), true);

  (void)::write(release[1], &byte, 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  for (const int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
  std::vector<std::string> told;
  files.recovery.onFinished = [&told](const std::string& path) { told.push_back(path); };
  EXPECT_EQ(ReadWholeFile(files, link, read), ReadStatus::Complete);
  EXPECT_EQ(read, newBytes);
  EXPECT_EQ(told, std::vector<std::string>{link});
  EXPECT_EQ(fs::exists(recovery), false);
}

// Only a whole recovery file of the program's own is trusted: one cut short,
// one whose bytes do not match its trailer, a link and another user's file
// under its name leave the target as it is.
TEST_F(InterruptedRewriteTest, OnlyAWholeRecoveryFileOfOurOwnIsTrusted) {
  FaultyFileSystem files;
  const std::string recovery = WriteRecoveryFile(files, target, newBytes);
  ASSERT_NE(recovery, "");
  const std::string whole = ReadFileBytes(recovery);
  std::string altered = whole;
  altered[100] ^= 1;
  struct Row {
    const char* name;
    std::function<void()> make;
    bool removed;
  };
  const std::vector<Row> rows = {
      {"cut short", [&] { WriteFileBytes(recovery, whole.substr(0, whole.size() - 1)); }, true},
      {"without a trailer", [&] { WriteFileBytes(recovery, newBytes); }, true},
      {"other bytes", [&] { WriteFileBytes(recovery, altered); }, true},
      {"a link",
       [&] {
         WriteFileBytes(dir.file("elsewhere"), whole);
         ASSERT_EQ(::symlink("elsewhere", recovery.c_str()), 0);
       },
       false},
  };
  for (const Row& row : rows) {
    fs::remove(recovery);
    row.make();
    std::string read;
    EXPECT_EQ(ReadWholeFile(files, target, read), ReadStatus::Complete) << row.name;
    EXPECT_EQ(read, oldBytes) << row.name;
    EXPECT_EQ(fs::is_symlink(recovery) || fs::exists(recovery), !row.removed) << row.name;
  }
  fs::remove(recovery);
  if (::geteuid() != 0) return;
  WriteFileBytes(recovery, whole);
  ASSERT_EQ(::chown(recovery.c_str(), 65534, 65534), 0);
  std::string read;
  EXPECT_EQ(ReadWholeFile(files, target, read), ReadStatus::Complete);
  EXPECT_EQ(read, oldBytes);
  EXPECT_EQ(fs::exists(recovery), true);
}

}  // namespace
}  // namespace quill
