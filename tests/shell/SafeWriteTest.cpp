/*
 * Runs WriteFileSafely and ReadWholeFile against real files in a temporary folder and checks both
 * the result and what is left on the disk. Most write tests go through a fault layer that can
 * refuse a single step, then read the target back, list the folder and count the open handles. A
 * write must either put the whole new content in place or leave the old file as it was, with no
 * extra name beside it. Where the folder takes no temporary file, the tests expect an existing
 * file to be rewritten in place. The tests on a locked folder use the real file layer and real
 * permission bits instead.
 */
#include "shell/SafeWrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <set>
#include <string>

#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::Fault;
using test::FaultyFileSystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Lists one level only and gives a link under its own name. Comparing the whole set, rather than
// looking for one name, is what makes a forgotten temporary file fail a test.
std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// The callers are compiled out on Windows, hence maybe_unused. The status call follows links, so
// for a link these are the bits of the file it names.
[[maybe_unused]] fs::perms PermissionBits(const std::string& path) {
  return fs::status(path).permissions();
}

class SafeWriteTest : public testing::Test {
 protected:
  SafeWriteTest() : target(dir.file("list.proc")) {}

  // Must stay declared before target: members are built in the order of declaration, and the
  // constructor makes target out of dir.
  TempDir dir;
  FaultyFileSystem files;
  // Only a path at first. A test that needs an old file writes it itself.
  std::string target;
};

TEST_F(SafeWriteTest, CreatesANewFile) {
  EXPECT_EQ(WriteFileSafely(files, target, "new\r\ncontent"), true);
  EXPECT_EQ(ReadFileBytes(target), "new\r\ncontent");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

TEST_F(SafeWriteTest, ReplacesAFileAndKeepsItsPermissionBits) {
  // The old content has 25 bytes and the new one 5, so a tail left over from the old file would
  // show in the comparison.
  WriteFileBytes(target, "a much longer old content");
  // 0640 differs from the 0644 that a new file gets under the usual umask of 022, so the bits
  // checked below come from the old file.
  fs::permissions(target, fs::perms(0640));
  EXPECT_EQ(WriteFileSafely(files, target, "short"), true);
  EXPECT_EQ(ReadFileBytes(target), "short");
#ifndef _WIN32  // Windows files have no permission bits
  EXPECT_EQ(PermissionBits(target), fs::perms(0640));
#endif
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
}

TEST_F(SafeWriteTest, WritesThroughASymbolicLink) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
  fs::create_directory(dir.path() / "real");
  const std::string realFile = dir.file("real/list.proc");
  WriteFileBytes(realFile, "old");
  // A relative link is resolved from the folder it lies in, not from the working directory, so it
  // reaches realFile.
  fs::create_symlink("real/list.proc", target);

  EXPECT_EQ(WriteFileSafely(files, target, "new"), true);
  // symlink_status looks at the link itself. The plain status call would follow it and report a
  // regular file.
  EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::symlink);
  EXPECT_EQ(ReadFileBytes(realFile), "new");
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"list.proc", "real"}));
  // Both folders are listed, because a temporary file could be left beside the link or beside the
  // real file.
  EXPECT_EQ(NamesIn(dir.path() / "real"), std::set<std::string>{"list.proc"});
}

TEST_F(SafeWriteTest, ANewFileGetsWhatTheUmaskAllows) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no umask or permission bits";
#else
  // The umask belongs to the whole process, so it is put back at once. EXPECT_EQ carries on after
  // a failure, so the restoring line is reached even when the write fails. The expected mode is
  // 0666 without the bits of 022, which is 0644.
  const mode_t old = ::umask(022);
  EXPECT_EQ(WriteFileSafely(files, target, "x"), true);
  ::umask(old);
  EXPECT_EQ(PermissionBits(target), fs::perms(0644));
#endif
}

TEST_F(SafeWriteTest, WritesThroughALinkWhoseTargetDoesNotExistYet) {
#ifdef _WIN32
  GTEST_SKIP() << "symbolic links need privileges on Windows";
#endif
  const std::string link = dir.file("link.proc");
  // The link dangles at this point. The write has to create real.proc and keep the link, not put a
  // regular file in the link's place.
  fs::create_symlink("real.proc", link);
  EXPECT_EQ(WriteFileSafely(files, link, "through"), true);
  EXPECT_EQ(fs::is_symlink(link), true);
  EXPECT_EQ(ReadFileBytes(dir.file("real.proc")), "through");
}

TEST_F(SafeWriteTest, RefusesAFolderAsTarget) {
  fs::create_directory(target);
  EXPECT_EQ(WriteFileSafely(files, target, "new"), false);
  EXPECT_EQ(fs::is_directory(target), true);
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
}

TEST_F(SafeWriteTest, AFailureAtAnyStepLeavesTheOldFileWhole) {
  struct Case {
    const char* name;
    Fault fault;
    std::size_t bytes;
  };
  const Case cases[] = {
      {"permissions", Fault::CopyPermissionsFails, 0},
      {"write half way", Fault::WriteFailsAfterBytes, 3},
      {"sync", Fault::SyncFails, 0},
      {"close", Fault::CloseFails, 0},
      {"rename", Fault::RenameFails, 0},
  };
  for (const Case& c : cases) {
    // The old file is written anew for each case, so damage done in one round cannot spoil the
    // next. The fault layer is fresh too, so only one fault is active at a time.
    WriteFileBytes(target, "old content");
    FaultyFileSystem faulty;
    faulty.Inject(c.fault, c.bytes);
    EXPECT_EQ(WriteFileSafely(faulty, target, "new content"), false) << c.name;
    EXPECT_EQ(ReadFileBytes(target), "old content") << c.name;
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"}) << c.name;
    EXPECT_EQ(faulty.OpenHandleCount(), 0) << c.name;
  }
}

// A folder that allows no new file: the fault layer refuses the temporary
// file, which is what such a folder does, also for root.
TEST_F(SafeWriteTest, FolderWithoutNewFilesFallsBackToRewritingInPlace) {
  // Again 25 old bytes against 5 new ones: a rewrite in place that did not cut the file to its new
  // length would leave old bytes at the end.
  WriteFileBytes(target, "a much longer old content");
  fs::permissions(target, fs::perms(0604));
  files.Inject(Fault::ReadOnlyFolder);
  EXPECT_EQ(WriteFileSafely(files, target, "short"), true);
  EXPECT_EQ(ReadFileBytes(target), "short");
#ifndef _WIN32  // Windows files have no permission bits
  EXPECT_EQ(PermissionBits(target), fs::perms(0604));
#endif
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

TEST_F(SafeWriteTest, FolderWithoutNewFilesAndAFileThatCannotBeWrittenFails) {
  WriteFileBytes(target, "old content");
  files.Inject(Fault::ReadOnlyFolder);
  // The first fault rules out the temporary file and this one the rewrite in place, so no way to
  // write remains and the old bytes must stay.
  files.Inject(Fault::ReadOnlyFile);
  EXPECT_EQ(WriteFileSafely(files, target, "new content"), false);
  EXPECT_EQ(ReadFileBytes(target), "old content");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
}

TEST_F(SafeWriteTest, FolderWithoutNewFilesCannotCreateAFile) {
  files.Inject(Fault::ReadOnlyFolder);
  EXPECT_EQ(WriteFileSafely(files, target, "new"), false);
  // A rewrite in place needs a file that exists. The empty set shows that the attempt does not
  // leave an empty file under the target's name either.
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{});
}

// The same two cases with real permissions; root may write anywhere, so there
// they show nothing.
class ReadOnlyFolderTest : public SafeWriteTest {
 protected:
  // A skip in SetUp returns from it and keeps the test body from running, so the bodies can rely
  // on the old file being there.
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders have no POSIX permission bits";
#else
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores permission bits";
#endif
    WriteFileBytes(target, "old content");
  }
  // Call this once the target exists: a folder with mode 0555 takes no new names, yet a file
  // already in it can still be opened for writing if its own bits allow that.
  void LockFolder() {
    fs::permissions(dir.path(), fs::perms(0555));
  }
};

TEST_F(ReadOnlyFolderTest, WritableFileIsRewrittenInPlace) {
  LockFolder();
  EXPECT_EQ(WriteFileSafely(RealFiles(), target, "new"), true);
  EXPECT_EQ(ReadFileBytes(target), "new");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
}

TEST_F(ReadOnlyFolderTest, ReadOnlyFileIsLeftAlone) {
  fs::permissions(target, fs::perms(0444));
  LockFolder();
  EXPECT_EQ(WriteFileSafely(RealFiles(), target, "new"), false);
  EXPECT_EQ(ReadFileBytes(target), "old content");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
}

TEST(ReadWholeFile, MissingFileCannotBeOpenedAndGivesNothing) {
  TempDir dir;
  // Starts filled, so that the check below proves the call empties the string even when there is
  // nothing to open.
  std::string content = "stale";
  EXPECT_EQ(ReadWholeFile(RealFiles(), dir.file("missing"), content), ReadStatus::CannotOpen);
  EXPECT_EQ(content, "");
  // A folder counts as something that cannot be opened, not as a read error.
  EXPECT_EQ(ReadWholeFile(RealFiles(), dir.dir(), content), ReadStatus::CannotOpen);
}

TEST(ReadWholeFile, ReadsEveryByteOfALargeFile) {
  TempDir dir;
  std::string bytes;
  // The pattern repeats every 251 bytes, a prime, so it never lines up with blocks whose size is a
  // power of two. Losing a block of 4096 bytes, for instance, would shift the rest by 80 and fail
  // the comparison.
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i % 251);
  WriteFileBytes(dir.file("big"), bytes);
  std::string content;
  EXPECT_EQ(ReadWholeFile(RealFiles(), dir.file("big"), content), ReadStatus::Complete);
  EXPECT_EQ(content, bytes);
}

TEST(ReadWholeFile, ReadErrorKeepsTheBytesBeforeIt) {
  TempDir dir;
  WriteFileBytes(dir.file("f"), "0123456789");
  FaultyFileSystem files;
  // Four of the ten bytes arrive before the failure. The caller gets "0123" and learns only from
  // the status that the content is incomplete.
  files.Inject(Fault::ReadFailsAfterBytes, 4);
  std::string content;
  EXPECT_EQ(ReadWholeFile(files, dir.file("f"), content), ReadStatus::ReadError);
  EXPECT_EQ(content, "0123");
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

}  // namespace
}  // namespace quill
