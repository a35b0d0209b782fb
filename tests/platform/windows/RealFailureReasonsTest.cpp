// The reasons Windows failures give, for real ones: a folder, a missing file,
// a read-only file, a file another program holds open without sharing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/windows/WindowsHeaders.h"

#include "platform/InputReader.h"
#include "platform/SafeWrite.h"
#include "platform/windows/WideText.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

namespace fs = std::filesystem;

std::string WriteReason(const std::string& path) {
  FileSystem& files = RealFiles();
  if (WriteFileSafely(files, path, std::string_view("new"))) return "written";
  return ReasonText(files.LastFailure());
}

std::string ReadReason(const std::string& path) {
  FileSystem& files = RealFiles();
  std::string content;
  if (ReadWholeFile(files, path, content) == ReadStatus::Complete) return "read";
  return ReasonText(files.LastFailure());
}

TEST(WindowsFailureReasonsTest, EachFailureSaysItsReasonInGerman) {
  test::TempDir dir;
  const std::string folder = dir.file("folder.proc");
  fs::create_directory(folder);
  const std::string readOnly = dir.file("read-only.proc");
  test::WriteFileBytes(readOnly, "old");
  fs::permissions(readOnly,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Windows deletes no read-only file: the folder would outlive the test.
  struct Writable {
    std::string path;
    ~Writable() { fs::permissions(path, fs::perms::owner_write, fs::perm_options::add); }
  } writable{readOnly};
  const std::string held = dir.file("held.proc");
  test::WriteFileBytes(held, "old");

  EXPECT_EQ(WriteReason(folder), "ist ein Ordner");
  EXPECT_EQ(ReadReason(folder), "ist ein Ordner");
  EXPECT_EQ(ReadReason(dir.file("missing.proc")), "existiert nicht");
  EXPECT_EQ(WriteReason(dir.file("no-folder\\x.proc")), "existiert nicht");
  EXPECT_EQ(WriteReason(readOnly), "schreibgeschützt");
  EXPECT_EQ(test::ReadFileBytes(readOnly), "old");

  // Opened with no sharing at all, as some editors and virus scanners do.
  const HANDLE handle = ::CreateFileW(WideFromText(held).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(handle, INVALID_HANDLE_VALUE);
  EXPECT_EQ(ReadReason(held), "wird von einem anderen Programm benutzt");
  ::CloseHandle(handle);
}

}  // namespace
}  // namespace quill
