#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "support/TestSupport.h"

namespace quill {
namespace {

struct PathCase {
  const char* name;
  std::string path;
  char separator;
  std::string folder;
  std::string fileName;
};

const PathCase kPathCases[] = {
    {"WindowsFile", R"(C:\projects\main.pb)", '\\', R"(C:\projects\)", "main.pb"},
    {"WindowsBareName", "main.pb", '\\', "", "main.pb"},
    {"WindowsFolderOnly", R"(C:\projects\)", '\\', R"(C:\projects\)", ""},
    {"WindowsDriveRoot", R"(C:\)", '\\', R"(C:\)", ""},
    {"WindowsQuoted", R"("C:\Mein Code\test.pb")", '\\', R"(C:\Mein Code\)", "test.pb"},
    {"WindowsQuoteOpenOnly", R"("C:\Mein Code\test.pb)", '\\', R"(C:\Mein Code\)", "test.pb"},
    {"QuotedBareName", R"("main.pb")", '\\', "", "main.pb"},
    {"QuoteInsideFolderEndsIt", R"(C:\a"b\c.pb)", '\\', R"(C:\a)", "c.pb"},
    {"QuoteInsideNameEndsIt", R"(C:\a\b"c.pb)", '\\', R"(C:\a\)", "b"},
    {"SlashIsNoWindowsSeparator", "C:/projects/main.pb", '\\', "", "C:/projects/main.pb"},
    {"Empty", "", '\\', "", ""},
    {"PosixFile", "/home/anna/main.pb", '/', "/home/anna/", "main.pb"},
    {"PosixBareName", "main.pb", '/', "", "main.pb"},
    {"PosixFolderOnly", "/home/anna/", '/', "/home/anna/", ""},
    {"PosixRoot", "/", '/', "/", ""},
    {"PosixQuoted", R"("/home/anna/mein code.pb")", '/', "/home/anna/", "mein code.pb"},
    {"BackslashIsNoPosixSeparator", R"(C:\projects\main.pb)", '/', "", R"(C:\projects\main.pb)"},
};

// Names the row in test output instead of a dump of its bytes.
void PrintTo(const PathCase& row, std::ostream* out) {
  *out << row.name;
}

class PathPartsTest : public testing::TestWithParam<PathCase> {};

TEST_P(PathPartsTest, SplitsAtTheLastSeparator) {
  const PathCase& c = GetParam();
  EXPECT_EQ(FolderPart(c.path, c.separator), c.folder);
  EXPECT_EQ(FileNamePart(c.path, c.separator), c.fileName);
}

INSTANTIATE_TEST_SUITE_P(Paths, PathPartsTest, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& row) {
                           return std::string(row.param.name);
                         });

TEST(PathsTest, PlatformSeparatorIsTheDefault) {
  const std::string sep(1, kFolderSeparator);
  const std::string path = "top" + sep + "sub" + sep + "main.pb";
  EXPECT_EQ(FolderPart(path), "top" + sep + "sub" + sep);
  EXPECT_EQ(FileNamePart(path), "main.pb");
}

#ifndef _WIN32
TEST(PathsTest, ResolvePathPlacesRelativePathsBelowTheProgramFolder) {
  EXPECT_EQ(ResolvePath("/opt/quill/", "test.pb"), "/opt/quill/test.pb");
  EXPECT_EQ(ResolvePath("/opt/quill/", "sub/test.pb"), "/opt/quill/sub/test.pb");
  EXPECT_EQ(ResolvePath("/opt/quill", "test.pb"), "/opt/quill/test.pb");
  EXPECT_EQ(ResolvePath("/opt/quill/", "/srv/test.pb"), "/srv/test.pb");
  EXPECT_EQ(ResolvePath("/opt/quill/", ""), "");
}
#endif

// The desktop program resolves a relative command-line argument against this
// folder, the one the user started it from.
TEST(PathsTest, WorkingFolderIsTheProcessesCurrentFolderWithItsSeparator) {
  const test::TempDir dir;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const std::string folder = WorkingFolder();
  std::filesystem::current_path(before);
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), kFolderSeparator);
  EXPECT_EQ(std::filesystem::equivalent(folder.substr(0, folder.size() - 1), dir.path()), true)
      << folder;
  EXPECT_EQ(ResolvePath(folder, "main.pb"), folder + "main.pb");
}

}  // namespace
}  // namespace quill
