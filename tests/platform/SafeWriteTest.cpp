#include "platform/SafeWrite.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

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

[[maybe_unused]] fs::perms PermissionBits(const std::string& path) {
  return fs::status(path).permissions();
}

class SafeWriteTest : public testing::Test {
 protected:
  SafeWriteTest() : target(dir.file("list.proc")) {}

  TempDir dir;
  FaultyFileSystem files;
  std::string target;
};

TEST_F(SafeWriteTest, CreatesANewFile) {
  EXPECT_EQ(WriteFileSafely(files, target, "new\r\ncontent"), true);
  EXPECT_EQ(ReadFileBytes(target), "new\r\ncontent");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

TEST_F(SafeWriteTest, ReplacesAFileAndKeepsItsPermissionBits) {
  WriteFileBytes(target, "a much longer old content");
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
  fs::create_symlink("real/list.proc", target);

  EXPECT_EQ(WriteFileSafely(files, target, "new"), true);
  EXPECT_EQ(fs::symlink_status(target).type(), fs::file_type::symlink);
  EXPECT_EQ(ReadFileBytes(realFile), "new");
  EXPECT_EQ(NamesIn(dir.path()), (std::set<std::string>{"list.proc", "real"}));
  EXPECT_EQ(NamesIn(dir.path() / "real"), std::set<std::string>{"list.proc"});
}

TEST_F(SafeWriteTest, ANewFileGetsWhatTheUmaskAllows) {
#ifdef _WIN32
  GTEST_SKIP() << "Windows files have no umask or permission bits";
#else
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

// Content handed out in pieces: small ones gathered, one larger than any
// buffer on its own, the sizes chosen so that pieces end on and across the
// boundaries of what is written at once.
std::vector<std::string> ManyPieces() {
  std::vector<std::string> pieces;
  for (std::size_t i = 0; i < 3000; ++i)
    pieces.emplace_back(1 + i % 97, static_cast<char>('a' + i % 26));
  pieces.emplace_back(std::size_t{1} << 18, 'B');
  pieces.emplace_back(300000, 'C');
  for (std::size_t i = 0; i < 5000; ++i)
    pieces.emplace_back(1 + i % 211, static_cast<char>('0' + i % 10));
  return pieces;
}

ContentPieces PiecesOf(const std::vector<std::string>& pieces) {
  return [&pieces](const std::function<void(std::string_view)>& sink) {
    for (const std::string& piece : pieces) sink(piece);
  };
}

// Where two large texts first differ (npos when they are equal), so that a
// failure shows a position instead of a megabyte of text.
std::size_t FirstDifference(const std::string& a, const std::string& b) {
  const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (left == a.end() && right == b.end()) return std::string::npos;
  return static_cast<std::size_t>(left - a.begin());
}

std::string Joined(const std::vector<std::string>& pieces) {
  std::string joined;
  for (const std::string& piece : pieces) joined += piece;
  return joined;
}

TEST_F(SafeWriteTest, AFailureAtAnyStepLeavesTheOldFileWhole) {
  const std::vector<std::string> pieces = ManyPieces();
  const std::size_t total = Joined(pieces).size();
  struct Case {
    const char* name;
    Fault fault;
    std::size_t bytes;
    // The content in pieces, several writes long, instead of "new content".
    bool inPieces;
  };
  const Case cases[] = {
      {"permissions", Fault::CopyPermissionsFails, 0, false},
      {"write half way", Fault::WriteFailsAfterBytes, 3, false},
      {"sync", Fault::SyncFails, 0, false},
      {"close", Fault::CloseFails, 0, false},
      {"rename", Fault::RenameFails, 0, false},
      {"pieces, first write", Fault::WriteFailsAfterBytes, 3, true},
      {"pieces, a later write", Fault::WriteFailsAfterBytes, total / 2, true},
      {"pieces, the last byte", Fault::WriteFailsAfterBytes, total - 1, true},
      {"pieces, sync", Fault::SyncFails, 0, true},
      {"pieces, rename", Fault::RenameFails, 0, true},
  };
  for (const Case& c : cases) {
    WriteFileBytes(target, "old content");
    FaultyFileSystem faulty;
    faulty.Inject(c.fault, c.bytes);
    const bool written = c.inPieces ? WriteFileSafely(faulty, target, PiecesOf(pieces))
                                    : WriteFileSafely(faulty, target, "new content");
    EXPECT_EQ(written, false) << c.name;
    EXPECT_EQ(FirstDifference(ReadFileBytes(target), "old content"), std::string::npos) << c.name;
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"}) << c.name;
    EXPECT_EQ(faulty.OpenHandleCount(), 0) << c.name;
  }
}

TEST_F(SafeWriteTest, ContentInPiecesArrivesWholeAndInOrder) {
  const std::vector<std::string> pieces = ManyPieces();
  WriteFileBytes(target, "old content");
  EXPECT_EQ(WriteFileSafely(files, target, PiecesOf(pieces)), true);
  EXPECT_EQ(FirstDifference(ReadFileBytes(target), Joined(pieces)), std::string::npos);

  // Empty pieces, one of them a view without any bytes behind it, add nothing.
  const ContentPieces withEmpty = [](const std::function<void(std::string_view)>& sink) {
    sink(std::string_view());
    sink("a");
    sink(std::string_view());
    sink("");
    sink("b");
  };
  EXPECT_EQ(WriteFileSafely(files, target, withEmpty), true);
  EXPECT_EQ(ReadFileBytes(target), "ab");

  const std::vector<std::string> none;
  EXPECT_EQ(WriteFileSafely(files, target, PiecesOf(none)), true);
  EXPECT_EQ(ReadFileBytes(target), "");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

// A folder that allows no new file: the fault layer refuses the temporary
// file, which is what such a folder does, also for root.
TEST_F(SafeWriteTest, FolderWithoutNewFilesFallsBackToRewritingInPlace) {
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

TEST_F(SafeWriteTest, FolderWithoutNewFilesRewritesContentInPiecesInPlace) {
  const std::vector<std::string> pieces = ManyPieces();
  WriteFileBytes(target, "old content");
  files.Inject(Fault::ReadOnlyFolder);
  EXPECT_EQ(WriteFileSafely(files, target, PiecesOf(pieces)), true);
  EXPECT_EQ(FirstDifference(ReadFileBytes(target), Joined(pieces)), std::string::npos);
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

// Content made from an input that turned out cut short under its reader is
// not written, through a new file or in place.
TEST_F(SafeWriteTest, ContentThatTurnsOutUntrueReplacesNothing) {
  const std::vector<std::string> pieces = ManyPieces();
  for (const bool inPlace : {false, true}) {
    FaultyFileSystem fresh;
    if (inPlace) fresh.Inject(Fault::ReadOnlyFolder);
    WriteFileBytes(target, "old content");
    EXPECT_EQ(WriteFileSafely(fresh, target, PiecesOf(pieces), [] { return false; }), false)
        << inPlace;
    EXPECT_EQ(fresh.LastFailure().problem, FileProblem::ChangedWhileRead) << inPlace;
    EXPECT_EQ(ReadFileBytes(target), "old content") << inPlace;
    EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"}) << inPlace;
    EXPECT_EQ(fresh.OpenHandleCount(), 0) << inPlace;
  }
}

TEST_F(SafeWriteTest, FolderWithoutNewFilesAndAFileThatCannotBeWrittenFails) {
  WriteFileBytes(target, "old content");
  files.Inject(Fault::ReadOnlyFolder);
  files.Inject(Fault::ReadOnlyFile);
  EXPECT_EQ(WriteFileSafely(files, target, "new content"), false);
  EXPECT_EQ(ReadFileBytes(target), "old content");
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{"list.proc"});
}

TEST_F(SafeWriteTest, FolderWithoutNewFilesCannotCreateAFile) {
  files.Inject(Fault::ReadOnlyFolder);
  EXPECT_EQ(WriteFileSafely(files, target, "new"), false);
  EXPECT_EQ(NamesIn(dir.path()), std::set<std::string>{});
}

// The same two cases with real permissions. Root may create files in any
// folder, so for root only the read-only file shows something: that the mode
// bits hold for root too.
class ReadOnlyFolderTest : public SafeWriteTest {
 protected:
  void SetUp() override {
#ifdef _WIN32
    GTEST_SKIP() << "Windows folders have no POSIX permission bits";
#endif
    WriteFileBytes(target, "old content");
  }
  void LockFolder() {
    fs::permissions(dir.path(), fs::perms(0555));
  }
};

TEST_F(ReadOnlyFolderTest, WritableFileIsRewrittenInPlace) {
#ifndef _WIN32
  if (::geteuid() == 0) GTEST_SKIP() << "root may create files in any folder";
#endif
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
  std::string content = "stale";
  EXPECT_EQ(ReadWholeFile(RealFiles(), dir.file("missing"), content), ReadStatus::CannotOpen);
  EXPECT_EQ(content, "");
  EXPECT_EQ(ReadWholeFile(RealFiles(), dir.dir(), content), ReadStatus::CannotOpen);
}

TEST(ReadWholeFile, ReadsEveryByteOfALargeFile) {
  TempDir dir;
  std::string bytes;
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
  files.Inject(Fault::ReadFailsAfterBytes, 4);
  std::string content;
  EXPECT_EQ(ReadWholeFile(files, dir.file("f"), content), ReadStatus::ReadError);
  EXPECT_EQ(content, "0123");
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

}  // namespace
}  // namespace quill
