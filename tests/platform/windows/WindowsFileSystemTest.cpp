#ifdef _WIN32

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/WindowsHeaders.h"

#include "platform/FileSystem.h"
#include "platform/SafeWrite.h"
#include "platform/TemporaryNames.h"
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
  const FileHandle file = files.CreateTemporary(dir.file("main.pb"), tempPath);
  ASSERT_NE(file, kNoFile);
  EXPECT_EQ(tempPath.rfind(dir.dir(), 0), 0u);
  EXPECT_EQ(TemporaryWriter(TargetName(tempPath), "main.pb"),
            std::optional<std::uint64_t>(::GetCurrentProcessId()));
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

// The read-only attribute is the Windows build's read-only mode.
TEST_F(WindowsFileSystemTest, AReadOnlyFileIsNeverReplaced) {
  const std::string path = dir.file("list.proc");
  WriteFileBytes(path, "old content");
  ::SetFileAttributesW(WideFromText(path).c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(WriteFileSafely(files, path, "new"), false);
  ::SetFileAttributesW(WideFromText(path).c_str(), FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(ReadFileBytes(path), "old content");
}

// A process id that no running process has: that of one which has ended.
TEST_F(WindowsFileSystemTest, StaleTemporaryFilesOfTheTargetAreRemovedAtItsNextWrite) {
  const std::string path = dir.file("list.proc");
  WriteFileBytes(path, "old");
  const std::string live = TemporaryNameStem("list.proc", ::GetCurrentProcessId()) + "000007";
  // Process ids on Windows are multiples of four; this one is never handed out.
  const std::string stale = TemporaryNameStem("list.proc", 4294967291u) + "000009";
  WriteFileBytes(dir.file(live), "live writer's");
  WriteFileBytes(dir.file(stale), "left behind");
  EXPECT_EQ(WriteFileSafely(files, path, "new"), true);
  EXPECT_EQ(ReadFileBytes(dir.file(live)), "live writer's");
  EXPECT_EQ(::GetFileAttributesW(WideFromText(dir.file(stale)).c_str()), INVALID_FILE_ATTRIBUTES);
}

// The lock leaves the file readable and replaceable by its holder's own write,
// and shuts out a second locker until it is released.
TEST_F(WindowsFileSystemTest, TheLockIsExclusiveAndHindersNoReadOrReplace) {
  const std::string path = dir.file("list.proc");
  WriteFileBytes(path, "old");
  const LockHandle lock = files.LockExclusive(path, 1000);
  ASSERT_NE(lock, kNoLock);
  EXPECT_EQ(ReadFileBytes(path), "old");
  EXPECT_EQ(WriteFileSafely(files, path, "new"), true);
  EXPECT_EQ(ReadFileBytes(path), "new");
  // Another holder, as another process would be (the lock is its thread's).
  LockHandle other = 0;
  std::thread([&] { other = files.LockExclusive(path, 50); }).join();
  EXPECT_EQ(other, kNoLock);
  files.Unlock(lock);
  std::thread([&] {
    other = files.LockExclusive(path, 1000);
    if (other != kNoLock) files.Unlock(other);
  }).join();
  EXPECT_NE(other, kNoLock);
}

// The folder by another drive letter. Under Wine, Z: is the Unix root, so
// every C: folder is a Z: folder too, as a subst or a mapped drive gives
// another letter on Windows; elsewhere a subst drive of its own (Q:). "" when
// neither is at hand.
std::string OtherDriveSpelling(std::string folder) {
  using UnixName = char*(CDECL*)(LPCWSTR);
  const auto unixName = reinterpret_cast<UnixName>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  if (unixName != nullptr) {
    char* name = unixName(WideFromText(folder).c_str());
    if (name == nullptr) return {};
    std::string spelled = std::string("Z:") + name;
    ::HeapFree(::GetProcessHeap(), 0, name);
    for (char& c : spelled) c = c == '/' ? '\\' : c;
    if (spelled.back() != '\\') spelled += '\\';
    return spelled;
  }
  if (folder.back() == '\\') folder.pop_back();
  return ::DefineDosDeviceW(0, L"Q:", WideFromText(folder).c_str()) != 0 ? "Q:\\" : "";
}

// One file, however it is spelled, has one lock: another drive letter for its
// folder (as subst and mapped drives give), another case, a hard link; and a
// file not made yet has one through its folder's identity.
TEST_F(WindowsFileSystemTest, EverySpellingOfOneFileSharesItsLock) {
  const std::string path = dir.file("Procedures.proc");
  WriteFileBytes(path, "old");
  ASSERT_NE(::CreateHardLinkW(WideFromText(dir.file("linked.proc")).c_str(),
                              WideFromText(path).c_str(), nullptr),
            0);
  const std::string otherDrive = OtherDriveSpelling(dir.dir());
  std::string upper = path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Row {
    const char* name;
    std::string held;
    std::string other;
  };
  std::vector<Row> rows = {
      {"another case", path, upper},
      {"a hard link", path, dir.file("linked.proc")},
      {"a file not made yet, in another case", dir.file("new.proc"), dir.file("NEW.PROC")},
  };
  if (!otherDrive.empty()) {
    rows.push_back({"another drive letter", path, otherDrive + "Procedures.proc"});
    rows.push_back({"a file not made yet, on another drive letter", dir.file("new.proc"),
                    otherDrive + "new.proc"});
  }
  for (const Row& row : rows) {
    const LockHandle lock = files.LockExclusive(row.held, 1000);
    ASSERT_NE(lock, kNoLock) << row.name;
    EXPECT_EQ(files.HoldsLock(row.other) || !std::filesystem::exists(row.other), true) << row.name;
    LockHandle other = 0;
    std::thread([&] { other = files.LockExclusive(row.other, 50); }).join();
    EXPECT_EQ(other, kNoLock) << row.name;
    files.Unlock(lock);
    std::thread([&] {
      other = files.LockExclusive(row.other, 1000);
      if (other != kNoLock) files.Unlock(other);
    }).join();
    EXPECT_NE(other, kNoLock) << row.name;
  }
  EXPECT_NE(otherDrive, "") << "no second drive letter to try";
}

}  // namespace
}  // namespace quill

#endif
