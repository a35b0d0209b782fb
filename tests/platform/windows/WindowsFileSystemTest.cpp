#ifdef _WIN32

#include <gtest/gtest.h>

#include <string>

#include "platform/windows/WindowsHeaders.h"

#include "platform/FileSystem.h"
#include "platform/SafeWrite.h"
#include "platform/windows/WideText.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Another program opening the file as it likes.
HANDLE OpenAsAnotherProgram(const std::string& path, DWORD access, DWORD sharing) {
  return ::CreateFileW(WideFromText(path).c_str(), access, sharing, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

class WindowsFileSystemTest : public testing::Test {
 protected:
  TempDir dir;
  FileSystem& files = RealFiles();
};

TEST_F(WindowsFileSystemTest, AFileBeingReadCanBeReadButNotChangedByOthers) {
  const std::string path = dir.file("main.pb");
  WriteFileBytes(path, "Procedure A()\r\nEndProcedure\r\n");
  const FileHandle file = files.OpenForReading(path);
  ASSERT_NE(file, kNoFile);

  HANDLE reader = OpenAsAnotherProgram(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  ::CloseHandle(reader);
  HANDLE writer = OpenAsAnotherProgram(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);

  char buffer[64] = {};
  EXPECT_EQ(files.Read(file, buffer, sizeof buffer), 29);
  EXPECT_EQ(files.Read(file, buffer, sizeof buffer), 0);
  EXPECT_EQ(files.Close(file), true);
}

TEST_F(WindowsFileSystemTest, AFileBeingWrittenCanBeReadByOthers) {
  std::string tempPath;
  const FileHandle file = files.CreateTemporary(dir.dir(), tempPath);
  ASSERT_NE(file, kNoFile);
  EXPECT_EQ(tempPath.rfind(dir.dir(), 0), 0u);
  EXPECT_EQ(files.Write(file, "partial"), true);

  HANDLE reader = OpenAsAnotherProgram(tempPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE);
  ::CloseHandle(reader);
  HANDLE writer = OpenAsAnotherProgram(tempPath, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE);
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);

  EXPECT_EQ(files.Sync(file), true);
  EXPECT_EQ(files.Close(file), true);
  EXPECT_EQ(files.Remove(tempPath), true);
}

TEST_F(WindowsFileSystemTest, QueryTellsFilesFromFoldersAndMissingNames) {
  WriteFileBytes(dir.file("five.bin"), "12345");
  ::CreateDirectoryW(WideFromText(dir.file("sub")).c_str(), nullptr);
  EXPECT_EQ(files.Query(dir.file("five.bin")).kind, PathKind::File);
  EXPECT_EQ(files.Query(dir.file("five.bin")).size, 5u);
  EXPECT_EQ(files.Query(dir.file("sub")).kind, PathKind::Folder);
  EXPECT_EQ(files.Query(dir.file("sub") + "\\").kind, PathKind::Folder);
  EXPECT_EQ(files.Query(dir.file("missing")).kind, PathKind::Missing);
  EXPECT_EQ(files.Query("").kind, PathKind::Missing);
  EXPECT_EQ(files.OpenForReading(dir.file("sub")), kNoFile);
  EXPECT_EQ(files.OpenForReading(dir.file("missing")), kNoFile);
}

// Paths are our byte texts: Windows-1252 from Windows itself, UTF-8 from our
// literals or a list written on Linux; both name the same file.
TEST_F(WindowsFileSystemTest, PathsInWindows1252AndUtf8NameTheSameFile) {
  // Built by hand: std::filesystem would convert through the C library's code page.
  const std::string windows1252 = dir.dir() +
                                  "Gr\xFC\xDF"
                                  "e.pb";
  const std::string utf8 = dir.dir() +
                           "Gr\xC3\xBC\xC3\x9F"
                           "e.pb";
  EXPECT_EQ(WriteFileSafely(files, windows1252, "eins"), true);
  const std::wstring wide = WideFromText(dir.dir()) +
                            L"Gr\u00FC\u00DF"
                            L"e.pb";
  EXPECT_NE(::GetFileAttributesW(wide.c_str()), INVALID_FILE_ATTRIBUTES);
  std::string content;
  EXPECT_EQ(ReadWholeFile(files, utf8, content), ReadStatus::Complete);
  EXPECT_EQ(content, "eins");
}

TEST_F(WindowsFileSystemTest, SafeWriteReplacesTheFileAndLeavesNothingBeside) {
  const std::string path = dir.file("Procedures.proc");
  WriteFileBytes(path, "a much longer old content");
  EXPECT_EQ(WriteFileSafely(files, path, "new"), true);
  EXPECT_EQ(ReadFileBytes(path), "new");
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((WideFromText(dir.dir()) + L"*").c_str(), &found);
  int names = 0;
  if (search != INVALID_HANDLE_VALUE) {
    do {
      if (found.cFileName[0] != L'.' || found.cFileName[1] == L'q') ++names;
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
  }
  EXPECT_EQ(names, 1);
}

TEST_F(WindowsFileSystemTest, AFileHeldOpenByAnotherProgramIsLeftWhole) {
  const std::string path = dir.file("main.pb");
  WriteFileBytes(path, "old content");
  HANDLE holder = OpenAsAnotherProgram(path, GENERIC_READ, FILE_SHARE_READ);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);
  EXPECT_EQ(WriteFileSafely(files, path, "new content"), false);
  ::CloseHandle(holder);
  EXPECT_EQ(ReadFileBytes(path), "old content");
  EXPECT_EQ(WriteFileSafely(files, path, "new content"), true);
  EXPECT_EQ(ReadFileBytes(path), "new content");
}

}  // namespace
}  // namespace quill

#endif
