// What only the kernel does to the files the program reads and replaces:
// pipes and devices, read-only modes (also for root, as CI runs), owners,
// hard links, link loops, temporary files of killed writers and locks.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSize.h"
#include "platform/InputReader.h"
#include "platform/PartedRead.h"
#include "platform/SafeWrite.h"
#include "platform/TemporaryNames.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::NamesIn;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

mode_t ModeOf(const std::string& path) {
  struct stat info {};
  ::lstat(path.c_str(), &info);
  return info.st_mode;
}

// A process id that belonged to a process which has ended.
pid_t EndedProcess() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

class HostileFilesTest : public testing::Test {
 protected:
  TempDir dir;
  FileSystem& files = RealFiles();
};

// Every kind of thing that is not a regular file is refused at once: the read
// neither waits for a writer that never comes nor runs for ever.
TEST_F(HostileFilesTest, OnlyRegularFilesAreRead) {
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  struct Row {
    const char* name;
    std::string path;
    ReadStatus expected;
  };
  const std::vector<Row> rows = {
      {"a pipe no one writes to", fifo, ReadStatus::NotAFile},
      {"a device that never ends", "/dev/zero", ReadStatus::NotAFile},
      {"a device that is always empty", "/dev/null", ReadStatus::NotAFile},
      {"a folder", dir.dir(), ReadStatus::CannotOpen},
      {"nothing", dir.file("missing"), ReadStatus::CannotOpen},
  };
  for (const Row& row : rows) {
    if (!fs::exists(row.path)) continue;
    std::string content = "stale";
    EXPECT_EQ(ReadWholeFile(files, row.path, content), row.expected) << row.name;
    EXPECT_EQ(content, "") << row.name;
  }
  EXPECT_EQ(QueryFileSize(files, "", fifo), kIsNoFile);
  EXPECT_EQ(QueryFileSize(files, "", "/dev/null"), kIsNoFile);
}

TEST_F(HostileFilesTest, AFileThatGrowsWhileItIsReadIsAReadError) {
  const std::string path = dir.file("growing");
  WriteFileBytes(path, "start");
  const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(writer, 0);
  std::string content;
  const ReadStatus status =
      ReadInput(files, path, InputChunks{2, 0}, {}, [&](std::string_view chunk) {
        content.append(chunk);
        // Another program appends as fast as the reader reads.
        return ::write(writer, "more", 4) == 4;
      });
  ::close(writer);
  EXPECT_EQ(status, ReadStatus::ReadError);
  // Never more than the file reported when it was opened.
  EXPECT_EQ(std::string("start").starts_with(content), true) << content;
}

// Reads the real file, but changes it once, the moment any part after the
// first is read: appends to it, or cuts it inside the second part.
struct ChangedWhilePartsAreRead : test::FaultyFileSystem {
  std::string path;
  bool cut = false;
  std::uint64_t partBytes = 0;
  std::mutex once;
  bool changed = false;
  std::int64_t ReadAt(FileHandle file, char* buffer, std::size_t size, std::uint64_t offset,
                      FileFailure& failure) override {
    if (offset >= partBytes) {
      const std::lock_guard<std::mutex> hold(once);
      if (!changed) {
        changed = true;
        if (cut) {
          EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(partBytes + 3)), 0);
        } else {
          const int writer = ::open(path.c_str(), O_WRONLY | O_APPEND);
          EXPECT_EQ(::write(writer, "more", 4), 4);
          ::close(writer);
        }
      }
    }
    return FaultyFileSystem::ReadAt(file, buffer, size, offset, failure);
  }
};

TEST_F(HostileFilesTest, AFileChangedWhileItsPartsAreReadIsToldAsByThePlainRead) {
  const ReadParts parts{4, 1000};
  const std::string bytes(3500, 'x');
  for (const bool cut : {false, true}) {
    ChangedWhilePartsAreRead changing;
    changing.path = dir.file(cut ? "cut" : "growing");
    changing.cut = cut;
    changing.partBytes = parts.partBytes;
    WriteFileBytes(changing.path, bytes);
    const FileHandle file = changing.OpenForReading(changing.path);
    ASSERT_NE(file, kNoFile);
    std::string out(bytes.size(), '\0');
    std::size_t got = 0;
    changing.NoteFailure({});
    const ReadStatus status = ReadInParts(changing, file, bytes.size(), parts, out.data(), got, {});
    changing.Close(file);
    if (cut) {
      // As the plain read of a file cut ahead of it: what was there.
      EXPECT_EQ(status, ReadStatus::Complete);
      EXPECT_EQ(out.substr(0, got), bytes.substr(0, 1003));
    } else {
      EXPECT_EQ(status, ReadStatus::ReadError);
      EXPECT_EQ(changing.LastFailure(), (FileFailure{FileProblem::ChangedWhileRead, 0}));
    }
  }
}

// Neither a device, a pipe, a folder nor a link that never ends is replaced by
// a plain file.
TEST_F(HostileFilesTest, OnlyRegularFilesOrNewNamesAreReplaced) {
  const std::string fifo = dir.file("pipe");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string loop = dir.file("loop");
  fs::create_symlink("loop", loop);
  const std::string pingA = dir.file("a");
  fs::create_symlink("b", pingA);
  fs::create_symlink("a", dir.file("b"));
  const std::string deviceLink = dir.file("null.pb");
  fs::create_symlink("/dev/null", deviceLink);
  fs::create_directory(dir.file("sub"));
  struct Row {
    const char* name;
    std::string path;
  };
  const std::vector<Row> rows = {
      {"a pipe", fifo},
      {"a link to itself", loop},
      {"two links to each other", pingA},
      {"a link to a device", deviceLink},
      {"a folder", dir.file("sub")},
  };
  const auto before = NamesIn(dir.path());
  for (const Row& row : rows) {
    const mode_t mode = ModeOf(row.path);
    EXPECT_EQ(WriteFileSafely(files, row.path, "new"), false) << row.name;
    EXPECT_EQ(ModeOf(row.path), mode) << row.name;
  }
  EXPECT_EQ(NamesIn(dir.path()), before);
  EXPECT_EQ(ModeOf("/dev/null") & S_IFMT, static_cast<mode_t>(S_IFCHR));
}

// Read-only is read by the mode bits, so that root, who may write anything,
// leaves it alone too; a folder that takes new files does not change that.
TEST_F(HostileFilesTest, AReadOnlyFileIsNeverReplaced) {
  struct Row {
    const char* name;
    fs::perms mode;
  };
  const std::vector<Row> rows = {
      {"read-only for all", fs::perms(0444)},
      {"writable for the group only", fs::perms(0464)},
      {"no rights at all", fs::perms(0000)},
  };
  for (const Row& row : rows) {
    const std::string target = dir.file("list.proc");
    WriteFileBytes(target, "old content");
    fs::permissions(target, row.mode);
    EXPECT_EQ(WriteFileSafely(files, target, "new"), false) << row.name;
    fs::permissions(target, fs::perms(0644));
    EXPECT_EQ(ReadFileBytes(target), "old content") << row.name;
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"}) << row.name;
  }
}

TEST_F(HostileFilesTest, ARewrittenFileKeepsItsOwnerAndLosesSetuidAndSetgid) {
  const std::string target = dir.file("tool.pb");
  WriteFileBytes(target, "old");
  ::chmod(target.c_str(), 06755);
  const bool mayGiveAway = ::geteuid() == 0;
  const uid_t owner = mayGiveAway ? 12345 : ::geteuid();
  const gid_t group = mayGiveAway ? 23456 : ::getegid();
  if (mayGiveAway) {
    ASSERT_EQ(::chown(target.c_str(), owner, group), 0);
  }
  ::chmod(target.c_str(), 06755);

  ASSERT_EQ(WriteFileSafely(files, target, "new"), true);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(info.st_uid, owner);
  EXPECT_EQ(info.st_gid, group);
  EXPECT_EQ(info.st_mode & 07777, 0755u);
}

// The other links see the new bytes, and a failed write keeps the old ones.
TEST_F(HostileFilesTest, AFileWithSeveralHardLinksStaysOneFile) {
  const std::string target = dir.file("main.pb");
  const std::string other = dir.file("copy.pb");
  WriteFileBytes(target, "old");
  fs::create_hard_link(target, other);
  struct stat before {};
  ::stat(target.c_str(), &before);

  ASSERT_EQ(WriteFileSafely(files, target, "new content"), true);
  struct stat after {};
  ::stat(target.c_str(), &after);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_nlink, 2u);
  EXPECT_EQ(ReadFileBytes(other), "new content");
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"main.pb", "copy.pb"}));
}

// Only the temporaries of this very target whose writer has ended go, and only
// what such a writer made: a live writer's, another target's, a stranger's
// file stay, and so do a link, a folder and another user's file under a
// temporary's name, and everything while another process holds the lock.
TEST_F(HostileFilesTest, StaleTemporaryFilesOfTheTargetAreRemovedAtItsNextWrite) {
  const std::string target = dir.file("list.proc");
  WriteFileBytes(target, "old");
  const auto ended = static_cast<std::uint64_t>(EndedProcess());
  const auto alive = static_cast<std::uint64_t>(::getpid());
  const std::string stem = TemporaryNameStem("list.proc", ended);
  const std::string stale = stem + "a1B2c3";
  const std::string live = TemporaryNameStem("list.proc", alive) + "x9Y8z7";
  const std::string otherTarget = TemporaryNameStem("list.proc.bak", ended) + "q1w2e3";
  const std::string stranger = ".quillstash-notes";
  const std::string longer = stem + "a1B2c3d";
  for (const std::string& name : {stale, live, otherTarget, stranger, longer}) {
    WriteFileBytes(dir.file(name), "left behind");
  }
  WriteFileBytes(dir.file("notes.txt"), "a person's");
  const std::string link = stem + "LiNk00";
  ASSERT_EQ(::symlink("notes.txt", dir.file(link).c_str()), 0);
  const std::string folder = stem + "f0ld3r";
  fs::create_directory(dir.file(folder));
  std::set<std::string> kept = {"list.proc", "notes.txt", live, otherTarget,
                                stranger,    longer,      link, folder};
  if (::geteuid() == 0) {
    const std::string foreign = stem + "n0b0dy";
    WriteFileBytes(dir.file(foreign), "another user's");
    ASSERT_EQ(::chown(dir.file(foreign).c_str(), 65534, 65534), 0);
    kept.insert(foreign);
  }

  // While another process holds the target's lock, nothing goes.
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const LockHandle lock = files.LockExclusive(target, 1000);
    const char byte = lock == kNoLock ? 'n' : 'y';
    (void)::write(ready[1], &byte, 1);
    char done = 0;
    (void)::read(release[0], &done, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');
  ASSERT_EQ(WriteFileSafely(files, target, "new"), true);
  kept.insert(stale);
  EXPECT_EQ(NamesIn(dir.path()), kept);
  (void)::write(release[1], &byte, 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  for (const int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

  // This process's own lock is no other writer's.
  const LockHandle own = files.LockExclusive(target, 1000);
  ASSERT_NE(own, kNoLock);
  ASSERT_EQ(WriteFileSafely(files, target, "newer"), true);
  files.Unlock(own);
  kept.erase(stale);
  EXPECT_EQ(NamesIn(dir.path()), kept);
  EXPECT_EQ(ReadFileBytes(dir.file("notes.txt")), "a person's");
}

// The lock is taken on the file; once a rename has put a new file under its
// name, a waiting writer takes the new one's lock instead of the old one's.
TEST_F(HostileFilesTest, TheLockIsExclusiveFollowsTheNameAndDiesWithItsHolder) {
  const std::string target = dir.file("list.proc");
  struct Row {
    const char* name;
    bool exists;
  };
  for (const Row row : {Row{"an existing file", true}, Row{"a file not made yet", false}}) {
    fs::remove(target);
    if (row.exists) WriteFileBytes(target, "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
      const LockHandle lock = files.LockExclusive(target, 1000);
      const char byte = lock == kNoLock ? 'n' : 'y';
      (void)::write(ready[1], &byte, 1);
      ::usleep(300 * 1000);
      WriteFileSafely(files, target, "holder's");
      ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << row.name;
    ASSERT_EQ(byte, 'y') << row.name;
    EXPECT_EQ(files.LockExclusive(target, 50), kNoLock) << row.name;
    const auto start = std::chrono::steady_clock::now();
    const LockHandle lock = files.LockExclusive(target, 5000);
    EXPECT_NE(lock, kNoLock) << row.name;
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100)) << row.name;
    // The holder's whole write happened before the lock was ours.
    EXPECT_EQ(ReadFileBytes(target), "holder's") << row.name;
    files.Unlock(lock);
    int status = 0;
    ::waitpid(holder, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
  }
}

}  // namespace
}  // namespace quill
