#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/WindowsHeaders.h"

#include "library/ProcedureListFile.h"
#include "platform/FileSize.h"
#include "platform/windows/LongPaths.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using test::RecordingDialogs;
using test::TempDir;

TEST(FileSystemPath, LeavesShortPathsAndWritesLongOnesInFullBehindThePrefix) {
  EXPECT_EQ(FileSystemPath("C:\\Quellen\\main.pb"), L"C:\\Quellen\\main.pb");
  const std::string folder(300, 'x');
  EXPECT_EQ(FileSystemPath("C:\\" + folder + "\\.\\a\\..\\main.pb"),
            L"\\\\?\\C:\\" + std::wstring(300, L'x') + L"\\main.pb");
  EXPECT_EQ(FileSystemPath("C:/" + folder + "/main.pb"),
            L"\\\\?\\C:\\" + std::wstring(300, L'x') + L"\\main.pb");
  EXPECT_EQ(FileSystemPath("\\\\server\\share\\" + folder),
            L"\\\\?\\UNC\\server\\share\\" + std::wstring(300, L'x'));
  const std::wstring prefixed = L"\\\\?\\C:\\" + std::wstring(300, L'x');
  EXPECT_EQ(FileSystemPath("\\\\?\\C:\\" + folder), prefixed);
}

// A list kept deep in a project tree, beyond the 260 characters that Windows
// programs were long held to.
TEST(LongPaths, AListIsWrittenAndReadAtAPathOf300Characters) {
  TempDir dir;
  std::string folder = dir.dir();
  std::vector<std::string> folders;
  // Folder names with an umlaut, in the files' code page.
  while (folder.size() < 300 - 40) {
    folder +=
        "Gr\xF6\xDF"
        "ere Projekte und Bibliotheken\\";
    ASSERT_TRUE(::CreateDirectoryW(FileSystemPath(folder).c_str(), nullptr)) << ::GetLastError();
    folders.push_back(folder);
  }
  std::string path = folder + "Prozeduren";
  path += std::string(300 - path.size() - 5, 'x') + ".proc";
  ASSERT_EQ(path.size(), 300u);

  RecordingDialogs dialogs;
  const Environment env{RealFiles(), dialogs, dir.dir()};
  ProcedureList library;
  ProcedureRecord& record = library.AddAfterCurrent();
  record.Name = "FindArticle";
  record.Parameters = "Number.l";
  record.SetCode("Procedure FindArticle(Number.l)\rEndProcedure");
  record.LineCount = 2;
  record.Description = "Sucht einen Artikel";
  EXPECT_EQ(SaveProcedureList(library, env, path), 1);
  EXPECT_GT(QueryFileSize(RealFiles(), dir.dir(), path), 0);

  ProcedureList loaded;
  EXPECT_EQ(LoadProcedureList(loaded, env, path, 1), 1);
  ASSERT_EQ(loaded.Count(), 1u);
  loaded.ResetPosition();
  loaded.MoveNext();
  EXPECT_EQ(loaded.Current().Name, "FindArticle");
  EXPECT_EQ(loaded.Current().Description, "Sucht einen Artikel");
  EXPECT_EQ(dialogs.messages.size(), 0u);

  // The save left nothing else behind.
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW(FileSystemPath(folder + "*").c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  int entries = 0;
  do {
    if (std::wstring(found.cFileName) != L"." && std::wstring(found.cFileName) != L"..") ++entries;
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  EXPECT_EQ(entries, 1);

  ::DeleteFileW(FileSystemPath(path).c_str());
  for (auto at = folders.rbegin(); at != folders.rend(); ++at) {
    ::RemoveDirectoryW(FileSystemPath(*at).c_str());
  }
}

}  // namespace
}  // namespace quill
