/*
 * Tests settings at two levels. In SettingsStore, OpenSettings loads a file, SelectGroup picks a
 * group and ReadSetting looks a key up in it or gives the caller's default; after CreateSettings,
 * SelectGroup and WriteSetting put out the lines and CloseSettings completes the file.
 * ReadSettings and WriteSettings move values between the file at SettingsPath and the fields of a
 * Session, so the tests set ProgramDir and SettingsPath first. A faulty file system shows that a
 * failed read yields defaults and a failed write keeps the old file.
 */
#include "app/SettingsStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>

#include "platform/Paths.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using namespace std::string_literals;
using test::ReadFileBytes;
using test::RecordingDialogs;
using test::TempDir;
using test::WriteFileBytes;

// Differs from the values in the table, so a key with nothing after its equals sign (an empty
// string) can be told from a key that was not found.
constexpr const char* kDefault = "DEFAULT";

struct ReadCase {
  const char* name;
  // A std::string with its own length, because one row holds a zero byte in the middle; a plain C
  // string would end there.
  std::string content;
  const char* key;
  std::string value;
};

// The rows fix the rules of the reader. Spaces before the key and around the equals sign are
// skipped, but a tab before either makes the key unknown; spaces after the value belong to it. The
// value ends at a CR or LF, so "a\rb" reads as "a". A group line has its bracket in the first
// column, and the search stays in the first group of that name, up to the next group line. There
// the first line with the key wins.
const ReadCase kReadCases[] = {
    {"CrLfLine", "[Path]\r\nProcedureFile = C:\\x.proc\r\n", "ProcedureFile", "C:\\x.proc"},
    {"LfLine", "[Path]\nProcedureFile = /x.proc\n", "ProcedureFile", "/x.proc"},
    {"LastLineWithoutEnd", "[Path]\r\nProcedureFile = v", "ProcedureFile", "v"},
    {"GroupInCapitals", "[PATH]\r\nProcedureFile = v\r\n", "ProcedureFile", "v"},
    {"KeyInSmallLetters", "[Path]\r\nprocedurefile = v\r\n", "ProcedureFile", "v"},
    {"NoSpacesAroundEquals", "[Path]\r\nProcedureFile=v\r\n", "ProcedureFile", "v"},
    {"SpacesBeforeKeyAndAroundEquals", "[Path]\r\n   ProcedureFile   =   v\r\n", "ProcedureFile",
     "v"},
    {"TrailingSpacesOfValueStay", "[Path]\r\nProcedureFile = v  \r\n", "ProcedureFile", "v  "},
    {"EqualsInsideValue", "[Path]\r\nProcedureFile = a=b\r\n", "ProcedureFile", "a=b"},
    {"LoneCrEndsValue", "[Path]\nProcedureFile = a\rb\n", "ProcedureFile", "a"},
    {"NothingAfterEqualsIsEmpty", "[Path]\r\nProcedureFile =\r\n", "ProcedureFile", ""},
    {"NothingAfterEqualsAtEnd", "[Path]\r\nProcedureFile = ", "ProcedureFile", ""},
    {"TabBeforeKey", "[Path]\r\n\tProcedureFile = v\r\n", "ProcedureFile", kDefault},
    {"TabBeforeEquals", "[Path]\r\nProcedureFile\t= v\r\n", "ProcedureFile", kDefault},
    {"CommentLineSkipped", "[Path]\r\n  ;ProcedureFile = c\r\nProcedureFile = v\r\n",
     "ProcedureFile", "v"},
    {"LineWithoutEqualsSkipped", "[Path]\r\nProcedureFile\r\nProcedureFile = v\r\n",
     "ProcedureFile", "v"},
    {"LongerKeySkipped", "[Path]\r\nProcedureFileX = x\r\nProcedureFile = v\r\n", "ProcedureFile",
     "v"},
    {"ShorterKeyNoMatch", "[Path]\r\nProcedure = x\r\n", "ProcedureFile", kDefault},
    {"IndentedGroupLineIsNeitherGroupNorKey", "[Path]\r\n [Other]\r\nProcedureFile = v\r\n",
     "ProcedureFile", "v"},
    {"IndentedPathIsNoGroup", " [Path]\r\nProcedureFile = v\r\n", "ProcedureFile", kDefault},
    {"KeyBeforeGroupNotSeen", "ProcedureFile = early\r\n[Path]\r\nPBFileDir = x\r\n",
     "ProcedureFile", kDefault},
    {"KeyInOtherGroupNotSeen", "[Path]\r\nPBFileDir = x\r\n[Other]\r\nProcedureFile = v\r\n",
     "ProcedureFile", kDefault},
    {"OnlyFirstPathGroupSearched", "[Path]\r\nPBFileDir = x\r\n[Path]\r\nProcedureFile = v\r\n",
     "ProcedureFile", kDefault},
    {"FirstKeyLineWins", "[Path]\r\nProcedureFile = first\r\nProcedureFile = second\r\n",
     "ProcedureFile", "first"},
    {"OtherGroupFirst", "[Other]\r\nProcedureFile = o\r\n[Path]\r\nProcedureFile = v\r\n",
     "ProcedureFile", "v"},
    {"TextAfterGroupBracketIgnored", "[Path] ; mine\r\nProcedureFile = v\r\n", "ProcedureFile",
     "v"},
    {"LongerGroupName", "[Paths]\r\nProcedureFile = v\r\n", "ProcedureFile", kDefault},
    {"ShorterGroupName", "[Pat]\r\nProcedureFile = v\r\n", "ProcedureFile", kDefault},
    // Without "]" the name runs to the LF, so a CR makes it another name.
    {"UnclosedGroupLfLine", "[Path\nProcedureFile = v\n", "ProcedureFile", "v"},
    {"UnclosedGroupCrLfLine", "[Path\r\nProcedureFile = v\r\n", "ProcedureFile", kDefault},
    // Windows-1252 capital and small a-umlaut: no fold beyond A to Z.
    {"NoFoldBeyondAsciiLetters", "[Path]\r\n\xE4rger = v\r\n", "\xC4rger", kDefault},
    {"ZeroByteEndsTheFile", "[Path]\r\nPBFileDir = x\0\r\nProcedureFile = v\r\n"s, "ProcedureFile",
     kDefault},
    {"EmptyKeyGivesDefault", "[Path]\r\n = v\r\n", "", kDefault},
    {"GroupLineIsLastLine", "[Path]", "ProcedureFile", kDefault},
    {"EmptyFile", "", "ProcedureFile", kDefault},
};

// Names the row in test output instead of a dump of its bytes.
void PrintTo(const ReadCase& row, std::ostream* out) {
  *out << row.name;
}

class SettingsReadTest : public testing::TestWithParam<ReadCase> {
 protected:
  TempDir dir;
};

TEST_P(SettingsReadTest, FindsTheValueOfTheGroupPath) {
  const ReadCase& c = GetParam();
  WriteFileBytes(dir.file("Quillstash.ini"), c.content);
  SettingsStore settings(RealFiles());
  ASSERT_EQ(settings.OpenSettings(dir.file("Quillstash.ini")), true);
  // The result is not checked: some rows have no such group, and ReadSetting then has to give the
  // default.
  settings.SelectGroup("Path");
  EXPECT_EQ(settings.ReadSetting(c.key, kDefault), c.value);
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsReadTest, testing::ValuesIn(kReadCases),
                         [](const testing::TestParamInfo<ReadCase>& row) {
                           return std::string(row.param.name);
                         });

// ReadSetting depends on the calls before it: a file must be open and a group found, otherwise the
// default comes back. A failed SelectGroup does not spoil a later one on the same open file.
TEST(SettingsStore, GivesDefaultsWithoutFileOrGroup) {
  TempDir dir;
  SettingsStore settings(RealFiles());
  EXPECT_EQ(settings.OpenSettings(dir.file("missing.ini")), false);
  EXPECT_EQ(settings.SelectGroup("Path"), false);
  EXPECT_EQ(settings.ReadSetting("ProcedureFile", kDefault), kDefault);

  WriteFileBytes(dir.file("Quillstash.ini"), "[Path]\r\nProcedureFile = v\r\n");
  ASSERT_EQ(settings.OpenSettings(dir.file("Quillstash.ini")), true);
  EXPECT_EQ(settings.ReadSetting("ProcedureFile", kDefault), kDefault) << "no group selected";
  EXPECT_EQ(settings.SelectGroup("Other"), false);
  EXPECT_EQ(settings.ReadSetting("ProcedureFile", kDefault), kDefault) << "group not found";
  EXPECT_EQ(settings.SelectGroup("Path"), true);
  EXPECT_EQ(settings.ReadSetting("ProcedureFile", kDefault), "v");
  settings.CloseSettings();
  EXPECT_EQ(settings.ReadSetting("ProcedureFile", kDefault), kDefault) << "closed";
}

TEST(SettingsStore, FileThatFailsHalfWayGivesDefaults) {
  TempDir dir;
  WriteFileBytes(dir.file("Quillstash.ini"), "[Path]\r\nProcedureFile = /lists/my.proc\r\n");
  test::FaultyFileSystem files;
  // The group line takes 8 bytes and "ProcedureFile = " 16, so the value starts at offset 24 and
  // the read breaks after "/lists". That fragment must not come out as the value, so OpenSettings
  // fails as a whole.
  files.Inject(test::Fault::ReadFailsAfterBytes, 30);  // inside the value
  SettingsStore settings(files);
  EXPECT_EQ(settings.OpenSettings(dir.file("Quillstash.ini")), false);
  settings.SelectGroup("Path");
  EXPECT_EQ(settings.ReadSetting("ProcedureFile", kDefault), kDefault);
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

TEST(SettingsStore, WritesGroupAndKeyLinesButNoEmptyKey) {
  TempDir dir;
  SettingsStore settings(RealFiles());
  // With no file created yet the line goes nowhere; "Lost" is absent from the result below.
  settings.WriteSetting("Lost", "nothing open");
  ASSERT_EQ(settings.CreateSettings(dir.file("out.ini")), true);
  // While writing, SelectGroup puts out the group line and succeeds; in a file opened for reading
  // it tells whether the group was found.
  EXPECT_EQ(settings.SelectGroup("Path"), true);
  settings.WriteSetting("Key", "value ");
  settings.WriteSetting("", "no key");
  settings.WriteSetting("Empty", "");
  EXPECT_EQ(settings.CloseSettings(), true);
  EXPECT_EQ(ReadFileBytes(dir.file("out.ini")), "[Path]\r\nKey = value \r\nEmpty = \r\n");
}

class SettingsFileTest : public testing::Test {
 protected:
  SettingsFileTest() : session(dialogs) {
    session.ProgramDir = dir.dir();
    session.SettingsPath = dir.file("Quillstash.ini");
    session.ProcedureFile = dir.file("Procedures.proc");
  }

  TempDir dir;
  RecordingDialogs dialogs;
  Session session;
};

// With no file the folders fall back to that of the procedure file, here the program's own, while
// ProcedureImportFile and ListMixFiles become empty.
TEST_F(SettingsFileTest, WithoutFileEverythingStartsInProgramDir) {
  ReadSettings(session);
  EXPECT_EQ(session.ProcedureFile, dir.file("Procedures.proc"));
  EXPECT_EQ(session.ProcedureImportFile, "");
  EXPECT_EQ(session.ListMixFiles, "");
  EXPECT_EQ(session.ProcedureChooseDir, dir.dir());
  EXPECT_EQ(session.ProcedureMixDir, dir.dir());
  EXPECT_EQ(session.PBFileDir, dir.dir());
}

// An absent folder key takes the folder of the ProcedureFile just read, including its last
// separator: /lists/my.proc gives /lists/. ProcedureFile therefore has to be settled before the
// folder defaults.
TEST_F(SettingsFileTest, FolderDefaultsFollowTheProcedureFileRead) {
  const std::string sep(1, kFolderSeparator);
  const std::string folder = sep + "lists" + sep;
  WriteFileBytes(session.SettingsPath, "[Path]\r\nProcedureFile = " + folder + "my.proc\r\n");
  ReadSettings(session);
  EXPECT_EQ(session.ProcedureFile, folder + "my.proc");
  EXPECT_EQ(session.ProcedureChooseDir, folder);
  EXPECT_EQ(session.ProcedureMixDir, folder);
  EXPECT_EQ(session.PBFileDir, folder);
}

// An empty value that is present counts as set: it does not fall back to the name in ProgramDir,
// and the folder derived from it is empty as well.
TEST_F(SettingsFileTest, EmptyProcedureFileStaysEmpty) {
  WriteFileBytes(session.SettingsPath, "[Path]\nProcedureFile =\n");
  ReadSettings(session);
  EXPECT_EQ(session.ProcedureFile, "");
  EXPECT_EQ(session.ProcedureChooseDir, "");
}

TEST_F(SettingsFileTest, AValueLongerThanAnyPathCountsAsMissing) {
  const std::string sep(1, kFolderSeparator);
  const std::string huge = sep + std::string(5 * 1024 * 1024, 'x');
  // The separator and kLongestPath - 1 letters make exactly kLongestPath characters, a length that
  // is still accepted; huge has 5 MiB and one character.
  const std::string longest = sep + std::string(kLongestPath - 1, 'y');
  WriteFileBytes(session.SettingsPath, "[Path]\r\nProcedureFile = " + huge +
                                           "\r\nProcedureChooseDir = " + longest +
                                           "\r\nPBFileDir = " + huge + "\r\n");
  ReadSettings(session);
  EXPECT_EQ(session.ProcedureFile, dir.file("Procedures.proc"));
  EXPECT_EQ(session.ProcedureChooseDir.size(), kLongestPath);
  EXPECT_EQ(session.PBFileDir, dir.dir());
  EXPECT_EQ(session.ProcedureMixDir, dir.dir());
}

// WriteSettings builds the file anew from the session: the comment and the group [Other] are gone,
// while "keep me " survives with its trailing space because ReadSettings stored it. The seven
// lines are the group and six keys; [Options] is missing because its switches are at their
// defaults.
TEST_F(SettingsFileTest, WritesExactlySevenLinesThatReadBackTheSame) {
  WriteFileBytes(session.SettingsPath,
                 "; mine\r\n[Other]\r\nX = 1\r\n[Path]\r\nProcedureImportFile = keep me \r\n");
  ReadSettings(session);
  session.ProcedureFile = "/lists/my.proc";
  session.ProcedureChooseDir = "/lists/";
  session.ProcedureMixDir = "/mix/";
  session.PBFileDir = "/pb/";

  EXPECT_EQ(WriteSettings(session), true);
  EXPECT_EQ(ReadFileBytes(session.SettingsPath),
            "[Path]\r\n"
            "ProcedureFile = /lists/my.proc\r\n"
            "ProcedureImportFile = keep me \r\n"
            "ListMixFiles = \r\n"
            "ProcedureChooseDir = /lists/\r\n"
            "ProcedureMixDir = /mix/\r\n"
            "PBFileDir = /pb/\r\n");

  RecordingDialogs otherDialogs;
  Session next(otherDialogs);
  next.ProgramDir = session.ProgramDir;
  next.SettingsPath = session.SettingsPath;
  ReadSettings(next);
  EXPECT_EQ(next.ProcedureFile, session.ProcedureFile);
  EXPECT_EQ(next.ProcedureImportFile, "keep me ");
  EXPECT_EQ(next.ListMixFiles, "");
  EXPECT_EQ(next.ProcedureChooseDir, session.ProcedureChooseDir);
  EXPECT_EQ(next.ProcedureMixDir, session.ProcedureMixDir);
  EXPECT_EQ(next.PBFileDir, session.PBFileDir);
}

// A switch of the group "Options" is read as "1" or "0"; anything else keeps
// its default, and only a switch away from its default is written back.
TEST_F(SettingsFileTest, OptionSwitchesReadAndWriteBackWhatDiffersFromTheDefault) {
  struct Row {
    const char* name;
    std::string options;
    bool ask;
  };
  const std::vector<Row> rows = {
      {"no group", "", true},
      {"off", "[Options]\r\nAskForCalledProcedures = 0\r\n", false},
      {"off, key in another case, trailing spaces", "[options]\naskforcalledprocedures=0  \n",
       false},
      {"on", "[Options]\r\nAskForCalledProcedures = 1\r\n", true},
      {"neither 0 nor 1", "[Options]\r\nAskForCalledProcedures = nein\r\n", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFileBytes(session.SettingsPath, "[Path]\r\n" + row.options);
    ReadSettings(session);
    EXPECT_EQ(session.AskForCalledProcedures, row.ask);
    ASSERT_EQ(WriteSettings(session), true);
    const std::string written = ReadFileBytes(session.SettingsPath);
    const auto options = written.find("[Options]");
    // The text from [Options] to the end of the file is compared, so the group has to come last
    // and hold this one line. A switch at its default, also one that got there through a value
    // such as "nein", leaves no group.
    EXPECT_EQ(options == std::string::npos ? "" : written.substr(options),
              row.ask ? "" : "[Options]\r\nAskForCalledProcedures = 0\r\n");
  }
}

TEST_F(SettingsFileTest, FailedWriteLeavesTheOldFile) {
  const std::string old = "[Path]\r\nProcedureFile = /old.proc\r\n";
  WriteFileBytes(session.SettingsPath, old);
  test::FaultyFileSystem files;
  Session failing(dialogs, files);
  failing.ProgramDir = session.ProgramDir;
  failing.SettingsPath = session.SettingsPath;
  failing.ProcedureFile = "/new.proc";

  // Twenty bytes cover the 8 of the group line and then "ProcedureFil", so the write breaks off
  // inside the first key.
  files.Inject(test::Fault::WriteFailsAfterBytes, 20);
  EXPECT_EQ(WriteSettings(failing), false);
  EXPECT_EQ(ReadFileBytes(session.SettingsPath), old);

  // Clears the write fault, so that the new content gets as far as the rename, the step that would
  // put it in the old file's place.
  files.Heal();
  files.Inject(test::Fault::RenameFails);
  EXPECT_EQ(WriteSettings(failing), false);
  EXPECT_EQ(ReadFileBytes(session.SettingsPath), old);

  EXPECT_EQ(files.OpenHandleCount(), 0);
  // The one entry counted is the settings file itself: after both failures the temporary file has
  // to be gone.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1)
      << "a temporary file was left behind";
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Anything other than PureBasic in the group Options, or the key in another group, gives Strict.
// Group, key and value also match when written in small letters.
TEST(OptionsGroupTest, TheReadingIsKeptInTheGroupOptions) {
  struct Row {
    std::string file;
    Syntax read;
  };
  const std::vector<Row> rows = {
      {"", Syntax::Strict},
      {"[Options]\r\nSyntax = PureBasic\r\n", Syntax::PureBasic},
      {"[options]\nsyntax=purebasic\n", Syntax::PureBasic},
      {"[Options]\r\nSyntax = Strict\r\n", Syntax::Strict},
      {"[Options]\r\nSyntax = Loose\r\n", Syntax::Strict},
      {"[Path]\r\nSyntax = PureBasic\r\n", Syntax::Strict},
  };
  for (const Row& row : rows) {
    test::TempDir dir;
    test::RecordingDialogs dialogs;
    Session session(dialogs);
    session.ProgramDir = dir.dir();
    session.SettingsPath = dir.file("Quillstash.ini");
    if (!row.file.empty()) test::WriteFileBytes(session.SettingsPath, row.file);
    // Preset to the other reading, so a row that expects Strict shows that ReadSettings puts the
    // default in rather than leaving the field alone.
    session.SourceSyntax = Syntax::PureBasic;
    ReadSettings(session);
    EXPECT_EQ(session.SourceSyntax, row.read) << row.file;

    ASSERT_EQ(WriteSettings(session), true);
    const std::string written = test::ReadFileBytes(session.SettingsPath);
    // The leading line end makes the group start on its own line after earlier ones, and Syntax
    // has to be its first key.
    const bool hasGroup =
        written.find("\r\n[Options]\r\nSyntax = PureBasic\r\n") != std::string::npos;
    EXPECT_EQ(hasGroup, row.read == Syntax::PureBasic) << written;
    EXPECT_EQ(written.find("[Options]") != std::string::npos, hasGroup) << written;
  }
}

}  // namespace
}  // namespace quill
