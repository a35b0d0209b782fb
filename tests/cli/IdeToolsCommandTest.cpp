// ide-tools: the PureBasic IDE's tool entries, shown and written into the
// IDE's tools file without touching the tools it holds.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

using test::Outcome;

const std::string kSuffix = QUILLSTASH_EXECUTABLE_SUFFIX;

// A tools file as the IDE writes it, with two tools of the user's.
const std::string kUserTools =
    "[ToolsInfo]\r\n"
    "ToolCount = 2\r\n"
    "\r\n"
    "[Tool_0]\r\n"
    "Command = /usr/bin/astyle\r\n"
    "Arguments = \"%FILE\"\r\n"
    "MenuItemName = Formatieren\r\n"
    "Flags = 1\r\n"
    "ReloadSource = 1\r\n"
    "\r\n"
    "[Tool_1]\r\n"
    "Command = /usr/bin/firefox\r\n"
    "Arguments = %WORD\r\n"
    "MenuItemName = Hilfe\r\n";

class IdeToolsCommandTest : public ::testing::Test {
 protected:
  IdeToolsCommandTest() {
    places.executableFolder = bin.dir();
    places.programDir = settings.dir();
    places.ideToolsFile = work.file("tools.prefs");
    test::WriteFileBytes(settings.file("Quillstash.ini"), "[Path]\nProcedureFile = Meine.proc\n");
  }
  Outcome Run(const std::vector<std::string>& args) {
    return test::RunCli(work.dir(), args, &places);
  }
  // The groups the three tools get, numbered from `first`, each line ended by
  // `lineEnd`, a blank line before each.
  std::string Groups(std::size_t first, const std::string& lineEnd) const {
    const std::string cli = bin.dir() + "quillstash-cli" + kSuffix;
    const std::string library = "\"" + settings.dir() + "Meine.proc\"";
    struct Tool {
      std::string name, command, arguments, reload;
    };
    const std::vector<Tool> tools = {
        {"Prozedur aus Bibliothek einfügen", cli,
         "insert --at %CURSOR " + library + " \"%WORD\" \"%TEMPFILE\"", "1"},
        {"Prozedur in Bibliothek speichern", cli,
         "add --at %CURSOR --description-from-comments " + library + " \"%TEMPFILE\"", "0"},
        {"Quillstash öffnen", bin.dir() + "quillstash" + kSuffix, "\"%TEMPFILE\"", "1"},
    };
    std::string text;
    for (std::size_t i = 0; i < tools.size(); ++i) {
      text += lineEnd + "[Tool_" + std::to_string(first + i) + "]" + lineEnd;
      text += "Command = " + tools[i].command + lineEnd;
      text += "Arguments = " + tools[i].arguments + lineEnd;
      text += "WorkingDir = " + lineEnd;
      text += "MenuItemName = " + tools[i].name + lineEnd;
      text += "Shortcut = 0" + lineEnd + "Trigger = 0" + lineEnd + "Flags = 1" + lineEnd;
      text += "ReloadSource = " + tools[i].reload + lineEnd;
    }
    return text;
  }

  test::TempDir work;
  test::TempDir bin;
  test::TempDir settings;
  cli::ProgramPlaces places;
};

TEST_F(IdeToolsCommandTest, ShowsTheThreeToolsWithTheLibraryOfTheSettings) {
  const Outcome outcome = Run({"ide-tools"});
  EXPECT_EQ(outcome.out, Groups(0, std::string(kPlatformLineEnd)).substr(kPlatformLineEnd.size()));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(std::filesystem::exists(places.ideToolsFile), false);
}

TEST_F(IdeToolsCommandTest, InstallAddsTheToolsAfterTheUsersOwnAndKeepsTheOldFile) {
  test::WriteFileBytes(places.ideToolsFile, kUserTools);

  const Outcome outcome = Run({"ide-tools", "--install"});

  EXPECT_EQ(outcome.err, "Die Werkzeuge stehen in \"" + places.ideToolsFile +
                             "\"; die alte Datei ist \"" + places.ideToolsFile + ".bak\".\n");
  EXPECT_EQ(outcome.status, 0);
  std::string expected = kUserTools;
  expected.replace(expected.find("ToolCount = 2"), 13, "ToolCount = 5");
  expected += Groups(2, "\r\n");
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile), expected);
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile + ".bak"), kUserTools);

  // A second install, after the library moved, updates the three in place.
  test::WriteFileBytes(settings.file("Quillstash.ini"), "[Path]\nProcedureFile = Andere.proc\n");
  ASSERT_EQ(Run({"ide-tools", "--install", places.ideToolsFile}).status, 0);
  const std::string again = test::ReadFileBytes(places.ideToolsFile);
  EXPECT_EQ(again.find("Meine.proc"), std::string::npos);
  EXPECT_NE(again.find("Andere.proc"), std::string::npos);
  EXPECT_EQ(again.find("[Tool_5]"), std::string::npos);
  EXPECT_NE(again.find("ToolCount = 5\r\n"), std::string::npos);
  EXPECT_EQ(again.substr(0, again.find("[Tool_2]")), expected.substr(0, expected.find("[Tool_2]")));
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile + ".bak"), expected);
}

TEST_F(IdeToolsCommandTest, InstallStartsAFileTheIdeHasNotWrittenYet) {
  std::filesystem::create_directory(work.path() / ".purebasic");
  const std::string file = (work.path() / ".purebasic" / "tools.prefs").string();
  const Outcome outcome = Run({"ide-tools", "--install", file});
  EXPECT_EQ(outcome.err, "Die Werkzeuge stehen in \"" + file + "\".\n");
  EXPECT_EQ(outcome.status, 0);
  const std::string lineEnd(kPlatformLineEnd);
  EXPECT_EQ(test::ReadFileBytes(file),
            "[ToolsInfo]" + lineEnd + "ToolCount = 3" + lineEnd + Groups(0, lineEnd));
  EXPECT_EQ(std::filesystem::exists(file + ".bak"), false);
}

TEST_F(IdeToolsCommandTest, InstallKeepsTheByteOrderMarkAndTheLineEndsOfTheFile) {
  const std::string bom = "\xEF\xBB\xBF";
  test::WriteFileBytes(places.ideToolsFile, bom + "[ToolsInfo]\nToolCount = 0\n");
  ASSERT_EQ(Run({"ide-tools", "--install"}).status, 0);
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile),
            bom + "[ToolsInfo]\nToolCount = 3\n" + Groups(0, "\n"));
}

TEST_F(IdeToolsCommandTest, InstallRefusesAFileTheIdeWouldNotHaveWritten) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string reason;
  };
  const std::vector<Row> rows = {
      {"no [ToolsInfo]", "[Tool_0]\nCommand = x\n", "sie hat keine Gruppe [ToolsInfo]"},
      {"no count", "[ToolsInfo]\nToolCount = viele\n",
       "ihre Gruppe [ToolsInfo] hat keine Zahl ToolCount"},
      {"a tool past the count", "[ToolsInfo]\nToolCount = 1\n[Tool_0]\n[Tool_1]\n",
       "sie hat die Gruppe [Tool_1] über ToolCount hinaus"},
      {"not a prefs file", "Procedure A()\nEndProcedure\n",
       "Zeile 1 ist weder eine Gruppe noch ein Eintrag"},
      {"binary", std::string("[ToolsInfo]\0\x01", 13), "sie enthält NUL-Bytes"},
  };
  for (const Row& row : rows) {
    test::WriteFileBytes(places.ideToolsFile, row.bytes);
    const Outcome outcome = Run({"ide-tools", "--install"});
    EXPECT_EQ(outcome.err, "Die Datei \"" + places.ideToolsFile +
                               "\" ist keine Werkzeug-Datei der PureBasic-IDE (" + row.reason +
                               ") und bleibt unverändert.\n")
        << row.name;
    EXPECT_EQ(outcome.status, 1) << row.name;
    EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile), row.bytes) << row.name;
    EXPECT_EQ(std::filesystem::exists(places.ideToolsFile + ".bak"), false) << row.name;
  }

  places.ideToolsFile.clear();
  const Outcome unknown = Run({"ide-tools", "--install"});
  EXPECT_EQ(unknown.err,
            "Wo die PureBasic-IDE ihre Werkzeuge hält, ist nicht bekannt; bitte die Datei "
            "angeben.\n");
  EXPECT_EQ(unknown.status, 1);
}

}  // namespace
}  // namespace quill
