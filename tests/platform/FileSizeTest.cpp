#include "platform/FileSize.h"
#include "platform/ProgramArguments.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Session.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using test::RecordingDialogs;
using test::TempDir;

class QueryFileSizeTest : public testing::Test {
 protected:
  QueryFileSizeTest() : session(dialogs) {
    session.ProgramDir = dir.dir();
    test::WriteFileBytes(dir.file("five.bin"), "12345");
    test::WriteFileBytes(dir.file("empty.txt"), "");
    std::filesystem::create_directory(dir.path() / "sub");
    test::WriteFileBytes(dir.file("sub/three.txt"), "abc");
  }

  TempDir dir;
  RecordingDialogs dialogs;
  Session session;
};

TEST_F(QueryFileSizeTest, TellsSizesFoldersAndMissingNames) {
  struct Case {
    const char* name;
    std::string path;
    char separator;
    std::int32_t size;
  };
  const Case cases[] = {
      {"empty path", "", '/', kNoSuchFile},
      {"missing name", dir.file("nothing.pb"), '/', kNoSuchFile},
      {"missing relative name", "nothing.pb", '/', kNoSuchFile},
      {"file", dir.file("five.bin"), '/', 5},
      {"empty file", dir.file("empty.txt"), '/', 0},
      {"relative name below ProgramDir", "five.bin", '/', 5},
      {"relative path below ProgramDir", "sub/three.txt", '/', 3},
      {"file with one trailing separator", dir.file("five.bin") + "/", '/', kNoSuchFile},
      {"relative file with a trailing separator", "five.bin/", '/', kNoSuchFile},
      {"backslash trailing a file", dir.file("five.bin") + "\\", '\\', kNoSuchFile},
      {"folder", dir.file("sub"), '/', kIsFolder},
      {"folder with trailing separator", dir.file("sub") + "/", '/', kIsFolder},
      {"relative folder", "sub", '/', kIsFolder},
      {"relative folder with trailing separator", "sub/", '/', kIsFolder},
      {"backslash trailing a folder", dir.file("sub") + "\\", '\\', kIsFolder},
      {"root folder", "/", '/', kIsFolder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QueryFileSize(session.files, session.ProgramDir, c.path, c.separator), c.size)
        << c.name;
  }
}

TEST(QueryFileSize, GivesTheLowThirtyTwoBitsOfTheSize) {
  RecordingDialogs dialogs;
  test::FaultyFileSystem files;
  Session session(dialogs, files);
  session.ProgramDir = "/";

  files.queryAnswer = PathInfo{PathKind::File, (std::uint64_t{1} << 32) + 7};
  EXPECT_EQ(QueryFileSize(session.files, session.ProgramDir, "/big.pb"), 7);
  files.queryAnswer = PathInfo{PathKind::File, std::uint64_t{1} << 31};
  EXPECT_EQ(QueryFileSize(session.files, session.ProgramDir, "/big.pb"), INT32_MIN);
  // The whole size, for the messages: 3 GiB is neither missing nor 4 GiB empty.
  files.queryAnswer = PathInfo{PathKind::File, std::uint64_t{3} << 30};
  EXPECT_EQ(QueryWholeFileSize(session.files, session.ProgramDir, "/big.pb"),
            std::int64_t{3} << 30);
  files.queryAnswer = PathInfo{PathKind::File, std::uint64_t{1} << 32};
  EXPECT_EQ(QueryFileSize(session.files, session.ProgramDir, "/big.pb"), 0);
  EXPECT_EQ(QueryWholeFileSize(session.files, session.ProgramDir, "/big.pb"),
            std::int64_t{1} << 32);
  files.queryAnswer = PathInfo{PathKind::Folder, 0};
  EXPECT_EQ(QueryWholeFileSize(session.files, session.ProgramDir, "/big.pb"), kIsFolder);
}

TEST(CommandLineArgument, TakesTheSecondWord) {
  struct Case {
    const char* name;
    const char* commandLine;
    const char* argument;
  };
  const Case cases[] = {
      {"plain", "prog.exe test.pb", "test.pb"},
      {"quoted with spaces, second ignored", R"(prog.exe "C:\Mein Code\test.pb" second)",
       R"(C:\Mein Code\test.pb)"},
      {"runs of spaces", "prog.exe    test.pb    other", "test.pb"},
      {"leading spaces", "   prog.exe test.pb", "test.pb"},
      {"quoted program", R"("C:\Program Files\Quill\quill.exe" main.pb)", "main.pb"},
      {"quoted program, nothing else", R"("C:\Program Files\Quill\quill.exe")", ""},
      {"unterminated quote", R"(prog.exe "C:\Mein Code\test.pb)", R"(C:\Mein Code\test.pb)"},
      {"closing quote ends the word", R"(prog.exe "a b"c)", "a b"},
      {"empty quoted word", R"(prog.exe "" second)", ""},
      {"tab is no gap", "prog.exe\ttest.pb", ""},
      {"no argument", "prog.exe", ""},
      {"only trailing spaces", "prog.exe   ", ""},
      {"empty command line", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandLineArgument(c.commandLine), c.argument) << c.name;
  }
}

// The IDE's picker tool hands an empty %WORD as "" and its path quoted.
TEST(CommandLineWords, CutsEveryWordByTheSameRules) {
  EXPECT_EQ(CommandLineWords(R"("C:\Q\quillstash.exe" --pick --word "" --at 3x1  "C:\T mp\a.pb")"),
            (std::vector<std::string>{R"(C:\Q\quillstash.exe)", "--pick", "--word", "", "--at",
                                      "3x1", R"(C:\T mp\a.pb)"}));
  EXPECT_EQ(CommandLineWords("   "), std::vector<std::string>{});
}

TEST(FirstArgument, IsArgvOneOrEmpty) {
  const char* const withTwo[] = {"quillstash", "/home/anna/mein code.pb", "more"};
  EXPECT_EQ(FirstArgument(3, withTwo), "/home/anna/mein code.pb");
  const char* const alone[] = {"quillstash"};
  EXPECT_EQ(FirstArgument(1, alone), "");
  EXPECT_EQ(FirstArgument(0, nullptr), "");
}

}  // namespace
}  // namespace quill
