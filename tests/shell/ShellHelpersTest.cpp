/*
 * Pins down the helpers between the shell and its surroundings: file sizes, the command line and
 * the requester for opening files. Most tests walk a table of named cases, and the name is printed
 * when a case fails. A Session carries what the helpers share, such as ProgramDir for relative
 * names and the files of a selection not yet handed out. For the requester, a test first queues an
 * answer in RecordingDialogs, then calls AskOpenFile, and afterwards reads the recorded request or
 * fetches the further files with NextSelectedFile.
 */
#include "shell/ShellHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using test::RecordingDialogs;
using test::TempDir;

// Lays out a small tree below ProgramDir: files of 5, 0 and 3 bytes and one folder. The dialogs
// are declared before the session because the session is constructed from them.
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
  // An empty path must count as missing: joined to ProgramDir it would name that folder and give
  // kIsFolder. An empty file gives 0, which keeps it apart from a missing one. The root is the
  // edge case for trailing separators, since cutting its only character would leave an empty path.
  // The separator is passed in, so the backslash case does not depend on the platform's own.
  const Case cases[] = {
      {"empty path", "", '/', kNoSuchFile},
      {"missing name", dir.file("nothing.pb"), '/', kNoSuchFile},
      {"missing relative name", "nothing.pb", '/', kNoSuchFile},
      {"file", dir.file("five.bin"), '/', 5},
      {"empty file", dir.file("empty.txt"), '/', 0},
      {"relative name below ProgramDir", "five.bin", '/', 5},
      {"relative path below ProgramDir", "sub/three.txt", '/', 3},
      {"file with one trailing separator", dir.file("five.bin") + "/", '/', 5},
      {"folder", dir.file("sub"), '/', kIsFolder},
      {"folder with trailing separator", dir.file("sub") + "/", '/', kIsFolder},
      {"relative folder", "sub", '/', kIsFolder},
      {"relative folder with trailing separator", "sub/", '/', kIsFolder},
      {"backslash trailing a folder", dir.file("sub") + "\\", '\\', kIsFolder},
      {"root folder", "/", '/', kIsFolder},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QueryFileSize(session, c.path, c.separator), c.size) << c.name;
  }
}

TEST(QueryFileSize, GivesTheLowThirtyTwoBitsOfTheSize) {
  RecordingDialogs dialogs;
  test::FaultyFileSystem files;
  Session session(dialogs, files);
  session.ProgramDir = "/";

  // The prepared answer saves creating a file of over 4 GB. The size 2^32 + 7 keeps only its low
  // 32 bits, which are 7.
  files.queryAnswer = PathInfo{PathKind::File, (std::uint64_t{1} << 32) + 7};
  EXPECT_EQ(QueryFileSize(session, "/big.pb"), 7);
  // 2^31 sets only the top bit of the low 32, which a signed 32-bit number reads as INT32_MIN.
  // Callers can therefore see a negative size for a file that exists.
  files.queryAnswer = PathInfo{PathKind::File, std::uint64_t{1} << 31};
  EXPECT_EQ(QueryFileSize(session, "/big.pb"), INT32_MIN);
}

TEST(CommandLineArgument, TakesTheSecondWord) {
  struct Case {
    const char* name;
    const char* commandLine;
    const char* argument;
  };
  // The first word is the program, quoted or not, and only spaces separate words. With a tab the
  // whole line is therefore one word and there is no argument. Quotes are dropped, and a closing
  // quote ends the word at once, so "a b"c gives a b without the c. An empty pair of quotes still
  // counts as the second word, so the word after it is not taken instead. A quote that is never
  // closed runs to the end of the line.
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

TEST(FirstArgument, IsArgvOneOrEmpty) {
  // The arguments arrive already split, so the space in the path needs no quotes and must not cut
  // it.
  const char* const withTwo[] = {"quillstash", "/home/anna/mein code.pb", "more"};
  EXPECT_EQ(FirstArgument(3, withTwo), "/home/anna/mein code.pb");
  const char* const alone[] = {"quillstash"};
  EXPECT_EQ(FirstArgument(1, alone), "");
  // The count alone has to decide here: with a count of 0 the array is null and must not be read.
  EXPECT_EQ(FirstArgument(0, nullptr), "");
}

class AskOpenFileTest : public testing::Test {
 protected:
  AskOpenFileTest() : session(dialogs) {}

  RecordingDialogs dialogs;
  Session session;
};

TEST_F(AskOpenFileTest, CutsTheDefaultPathIntoFolderAndProposedName) {
  struct Case {
    const char* name;
    std::string defaultPath;
    char separator;
    std::string folder;
    std::string fileName;
  };
  // The cut falls at the last separator, which goes into neither part: C:\projects\main.pb gives
  // C:\projects and main.pb. A separator in first place does not cut, so /main.pb keeps an empty
  // folder and is proposed whole, slash included. Only the separator passed in counts, so a
  // Windows path asked for with a slash stays in one piece.
  const Case cases[] = {
      {"windows file", R"(C:\projects\main.pb)", '\\', R"(C:\projects)", "main.pb"},
      {"windows folder", R"(C:\projects\)", '\\', R"(C:\projects)", ""},
      {"windows bare name", "main.pb", '\\', "", "main.pb"},
      {"windows separator first only", R"(\main.pb)", '\\', "", R"(\main.pb)"},
      {"posix file", "/home/anna/main.pb", '/', "/home/anna", "main.pb"},
      {"posix folder", "/home/anna/", '/', "/home/anna", ""},
      {"posix separator first only", "/main.pb", '/', "", "/main.pb"},
      {"other separator does not cut", R"(C:\projects\main.pb)", '/', "", R"(C:\projects\main.pb)"},
      {"empty", "", '/', "", ""},
  };
  for (const Case& c : cases) {
    // One answer is queued for each call, while the recorded requests pile up over the loop. That
    // is why the checks look at the last request.
    dialogs.requesterAnswers.push_back({"/chosen.pb"});
    EXPECT_EQ(
        AskOpenFile(session, "Titel", c.defaultPath, "Alle Dateien (*.*)|*.*", false, c.separator),
        "/chosen.pb")
        << c.name;
    // Has to be an ASSERT, because calling back() on an empty vector is undefined and an EXPECT
    // would carry on into it.
    ASSERT_FALSE(dialogs.requests.empty());
    EXPECT_EQ(dialogs.requests.back().folder, c.folder) << c.name;
    EXPECT_EQ(dialogs.requests.back().fileName, c.fileName) << c.name;
  }
}

TEST_F(AskOpenFileTest, PassesTitleFilterAndSelectionModeOn) {
  dialogs.requesterAnswers.push_back({"/x/a.proc"});
  AskOpenFile(session, "Wählen sie eine Datei...", "/x/", "Listen (*.proc)|*.proc", true, '/');
  // Stops the test here if nothing was recorded, since the lines below index the first request.
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "Wählen sie eine Datei...");
  EXPECT_EQ(dialogs.requests[0].filter, "Listen (*.proc)|*.proc");
  EXPECT_EQ(dialogs.requests[0].multiSelect, true);
}

TEST_F(AskOpenFileTest, MultiSelectGivesTheFirstThenEachFurtherFile) {
  dialogs.requesterAnswers.push_back({"/src/a.pb", "/src/b.pb", "/src/c.pb"});
  EXPECT_EQ(AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/'), "/src/a.pb");
  EXPECT_EQ(NextSelectedFile(session), "/src/b.pb");
  EXPECT_EQ(NextSelectedFile(session), "/src/c.pb");
  EXPECT_EQ(NextSelectedFile(session), "");
  // Asked once more on purpose: the end of the selection stays the end and does not start over
  // from the first file.
  EXPECT_EQ(NextSelectedFile(session), "");
}

TEST_F(AskOpenFileTest, OneChosenFileLeavesNothingToFollow) {
  dialogs.requesterAnswers.push_back({"/src/a.pb"});
  EXPECT_EQ(AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/'), "/src/a.pb");
  EXPECT_EQ(NextSelectedFile(session), "");
}

TEST_F(AskOpenFileTest, CancelGivesEmptyAndDropsAnEarlierSelection) {
  dialogs.requesterAnswers.push_back({"/src/a.pb", "/src/b.pb"});
  AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/');
  // An empty list stands for a cancelled requester. At this point b.pb from the first selection
  // has not been fetched, and it must not turn up after the cancel.
  dialogs.requesterAnswers.push_back({});
  EXPECT_EQ(AskOpenFile(session, "Import", "/src/", "*.pb|*.pb", true, '/'), "");
  EXPECT_EQ(NextSelectedFile(session), "");
}

// Every chosen path takes its length plus one separator of the 10000
// characters the requester can hand back.
TEST_F(AskOpenFileTest, SelectionBeyondTheResultAreaCountsAsNone) {
  const std::string first = "/" + std::string(4998, 'a');   // 4999 + 1
  const std::string second = "/" + std::string(4998, 'b');  // 4999 + 1: exactly 10000
  dialogs.requesterAnswers.push_back({first, second});
  EXPECT_EQ(AskOpenFile(session, "Import", "/", "*.pb|*.pb", true, '/'), first);
  EXPECT_EQ(NextSelectedFile(session), second);

  // The second path now takes 5000 + 1, and with the 5000 of the first that is one too many. The
  // whole selection is dropped, including the first path, which would have fitted by itself.
  dialogs.requesterAnswers.push_back({first, second + "b"});  // 10001
  EXPECT_EQ(AskOpenFile(session, "Import", "/", "*.pb|*.pb", true, '/'), "");
  EXPECT_EQ(NextSelectedFile(session), "");

  // The limit also holds for a single selection. The path has 10000 characters, and the separator
  // counted with it tips it over.
  dialogs.requesterAnswers.push_back({"/" + std::string(9999, 'c')});  // 10001
  EXPECT_EQ(AskOpenFile(session, "Quelle", "/", "*.pb|*.pb", false, '/'), "");
}

}  // namespace
}  // namespace quill
