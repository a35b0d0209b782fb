// The reasons a message gives, for the real failures behind them: a folder, a
// deleted file, a read-only file, a device, a full small file system, and a
// folder an ordinary user may not write into.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/InputReader.h"
#include "platform/SafeWrite.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

std::string WriteReason(const std::string& path, std::string_view content) {
  FileSystem& files = RealFiles();
  if (WriteFileSafely(files, path, content)) return "written";
  return ReasonText(files.LastFailure());
}

std::string ReadReason(const std::string& path) {
  FileSystem& files = RealFiles();
  std::string content;
  if (ReadWholeFile(files, path, content) == ReadStatus::Complete) return "read";
  return ReasonText(files.LastFailure());
}

TEST(RealFailureReasonsTest, EachFailureSaysItsReason) {
  TempDir dir;
  const std::string folder = dir.file("folder.proc");
  fs::create_directory(folder);
  const std::string deleted = dir.file("deleted.proc");
  WriteFileBytes(deleted, "ProcFileV1");
  ASSERT_EQ(ReadReason(deleted), "read");
  fs::remove(deleted);
  const std::string readOnly = dir.file("read-only.proc");
  WriteFileBytes(readOnly, "old");
  fs::permissions(readOnly, fs::perms::owner_read | fs::perms::group_read);

  EXPECT_EQ(WriteReason(folder, "x"), "ist ein Ordner");
  EXPECT_EQ(ReadReason(folder), "ist ein Ordner");
  EXPECT_EQ(ReadReason(deleted), "existiert nicht");
  EXPECT_EQ(WriteReason(dir.file("no-folder/x.proc"), "x"), "existiert nicht");
  // By its mode bits, for root too.
  EXPECT_EQ(WriteReason(readOnly, "new"), "schreibgeschützt");
  EXPECT_EQ(ReadFileBytes(readOnly), "old");
  EXPECT_EQ(ReadReason("/dev/full"),
            "keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)");
  EXPECT_EQ(WriteReason("/dev/full", "x"),
            "keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket)");
  EXPECT_EQ(WriteReason("", "x"), "es ist kein Dateiname angegeben");
}

// A file system of 32 KiB, mounted for the test (root only).
TEST(RealFailureReasonsTest, AFullFileSystemSaysThereIsNoRoom) {
  TempDir dir;
  const std::string mountPoint = dir.file("small");
  fs::create_directory(mountPoint);
  if (::geteuid() != 0 || ::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=32k") != 0) {
    GTEST_SKIP() << "no small file system can be mounted (needs root)";
  }
  struct Unmount {
    std::string path;
    ~Unmount() { ::umount(path.c_str()); }
  } unmount{mountPoint};
  const std::string list = mountPoint + "/Procedures.proc";
  WriteFileBytes(list, "old list");

  EXPECT_EQ(WriteReason(list, std::string(256 * 1024, 'x')), "kein Platz mehr auf dem Datenträger");
  EXPECT_EQ(ReadFileBytes(list), "old list");
}

// What root may do anyway: write into a folder that is not its own to write.
// As root the check runs in a child that has become the ordinary user
// "nobody"; as an ordinary user it runs as that user.
TEST(RealFailureReasonsTest, AnOrdinaryUserIsToldTheFolderOrFileIsNotTheirsToWrite) {
  TempDir dir;
  const std::string closed = dir.file("closed");
  fs::create_directory(closed);
  WriteFileBytes(closed + "/theirs.proc", "old");
  fs::permissions(closed + "/theirs.proc", fs::perms::owner_read | fs::perms::owner_write |
                                               fs::perms::group_read | fs::perms::others_read);
  fs::permissions(dir.path(), fs::perms::all);
  const auto check = [&closed] {
    return WriteReason(closed + "/new.proc", "x") == "keine Zugriffsrechte" &&
           WriteReason(closed + "/theirs.proc", "x") == "schreibgeschützt" &&
           ReadFileBytes(closed + "/theirs.proc") == "old";
  };
  if (::geteuid() != 0) {
    fs::permissions(closed, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read |
                                fs::perms::others_exec);
    fs::permissions(closed + "/theirs.proc",
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_TRUE(check());
    fs::permissions(closed, fs::perms::owner_all);
    return;
  }
  fs::permissions(closed, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    constexpr uid_t kNobody = 65534;
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
    ::_exit(check() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the ordinary user was not told why (2: no such user)";
}

}  // namespace
}  // namespace quill
