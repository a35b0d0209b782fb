// ide-tools: the PureBasic IDE's tool entries, shown, written into the IDE's
// tools file without touching what the IDE keeps there, and taken out again.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

using test::Outcome;

const std::string kSuffix = QUILLSTASH_EXECUTABLE_SUFFIX;
// On Windows the tools run quillstash-cli.exe through its launcher, which
// opens no console window.
const std::string kToolProgram = kSuffix == ".exe" ? "quillstash-tool" : "quillstash-cli";
const std::string kBom = "\xEF\xBB\xBF";

// One tool as the IDE keeps it.
struct IdeToolEntry {
  std::string command, arguments, name;
  std::string shortcut = "0";
  std::string reload = "0";
  std::string hideFromMenu = "0";
  std::string deactivate = "0";
};

// A tools file exactly as the IDE writes it when its "Configure Tools" dialog
// is confirmed (AddTools.pb, AddTools_WindowEvents, #GADGET_AddTools_Ok):
// CreatePreferences' byte order mark, PreferenceComment's "; " lines (two
// above every tool), "Key = Value" lines, the thirteen keys of each tool in
// the order it writes them, the tools numbered from Tool_0; the platform's
// line ends, `lineEnd` here.
std::string IdeWrittenToolsFile(const std::vector<IdeToolEntry>& tools,
                                const std::string& lineEnd) {
  std::string text = kBom + ";  PureBasic IDE ToolsMenu Configuration" + lineEnd + "; " + lineEnd +
                     "[ToolsInfo]" + lineEnd + "ToolCount = " + std::to_string(tools.size()) +
                     lineEnd;
  for (std::size_t i = 0; i < tools.size(); ++i) {
    const IdeToolEntry& tool = tools[i];
    text += "; " + lineEnd + "; " + lineEnd + "[Tool_" + std::to_string(i) + "]" + lineEnd;
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"Command", tool.command},
        {"Arguments", tool.arguments},
        {"WorkingDir", ""},
        {"MenuItemName", tool.name},
        {"Shortcut", tool.shortcut},
        {"ConfigLine", ""},
        {"Trigger", "0"},
        {"Flags", "1"},
        {"ReloadSource", tool.reload},
        {"HideEditor", "0"},
        {"HideFromMenu", tool.hideFromMenu},
        {"SourceSpecific", "0"},
        {"Deactivate", tool.deactivate},
    };
    for (const auto& [key, value] : keys) text += key + " = " + value + lineEnd;
  }
  return text;
}

const IdeToolEntry kAstyle{"/usr/bin/astyle", "\"%FILE\"", "Formatieren", "0", "1"};
const IdeToolEntry kHelp{"/usr/bin/firefox", "%WORD", "Hilfe"};

class IdeToolsCommandTest : public ::testing::Test {
 protected:
  IdeToolsCommandTest() {
    places.executableFolder = bin.dir();
    places.programDir = settings.dir();
    places.ideToolsFile = work.file("tools.prefs");
    UseLibrary("Meine.proc");
  }
  void UseLibrary(const std::string& name) {
    test::WriteFileBytes(settings.file("Quillstash.ini"), "[Path]\nProcedureFile = " + name + "\n");
  }
  Outcome Run(const std::vector<std::string>& args) {
    return test::RunCli(work.dir(), args, &places);
  }
  // The four tools as the IDE would keep them, with the library `library`.
  std::vector<IdeToolEntry> OurTools(const std::string& library = "Meine.proc") const {
    const std::string cli = bin.dir() + kToolProgram + kSuffix;
    const std::string list = "\"" + settings.dir() + library + "\"";
    return {
        {cli,
         "insert --with-needed --syntax purebasic --at %CURSOR " + list +
             " \"%WORD\" \"%TEMPFILE\"",
         "Prozedur aus Bibliothek einfügen", "0", "2"},
        {cli,
         "add --syntax purebasic --at %CURSOR --description-from-comments " + list +
             " \"%TEMPFILE\"",
         "Prozedur in Bibliothek speichern", "0", "0"},
        {bin.dir() + "quillstash" + kSuffix, "\"%TEMPFILE\"", "Quillstash öffnen", "0", "2"},
        {bin.dir() + "quillstash" + kSuffix,
         "--pick --syntax purebasic --word \"%WORD\" --at %CURSOR \"%TEMPFILE\"",
         "Prozedur suchen und einfügen", "0", "2"},
    };
  }
  std::vector<IdeToolEntry> UserToolsThenOurs() const {
    std::vector<IdeToolEntry> tools = {kAstyle, kHelp};
    for (const IdeToolEntry& tool : OurTools()) tools.push_back(tool);
    return tools;
  }
  bool HasBackup() const { return std::filesystem::exists(places.ideToolsFile + ".bak"); }

  test::TempDir work;
  test::TempDir bin;
  test::TempDir settings;
  cli::ProgramPlaces places;
};

TEST_F(IdeToolsCommandTest, ShowsTheToolsWithTheLibraryOfTheSettings) {
  const Outcome outcome = Run({"ide-tools"});
  const std::string lineEnd(kPlatformLineEnd);
  std::string expected = IdeWrittenToolsFile(OurTools(), lineEnd);
  // Without the file's heading, and a blank line between the groups.
  expected = expected.substr(expected.find("[Tool_0]"));
  for (std::size_t at = 0;
       (at = expected.find("; " + lineEnd + "; " + lineEnd)) != std::string::npos;) {
    expected.replace(at, 2 * (2 + lineEnd.size()), lineEnd);
  }
  EXPECT_EQ(outcome.out, expected);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(std::filesystem::exists(places.ideToolsFile), false);
}

TEST_F(IdeToolsCommandTest, InstallAddsTheToolsAfterTheUsersOwnAndKeepsTheOldFile) {
  const std::string ideFile = IdeWrittenToolsFile({kAstyle, kHelp}, "\r\n");
  test::WriteFileBytes(places.ideToolsFile, ideFile);

  const Outcome outcome = Run({"ide-tools", "--install"});

  EXPECT_EQ(outcome.err, "Die Werkzeuge stehen in \"" + places.ideToolsFile +
                             "\"; die alte Datei ist \"" + places.ideToolsFile + ".bak\".\n");
  EXPECT_EQ(outcome.status, 0);
  // The IDE itself would have written the same bytes for the five tools.
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile),
            IdeWrittenToolsFile(UserToolsThenOurs(), "\r\n"));
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile + ".bak"), ideFile);
}

TEST_F(IdeToolsCommandTest, InstallAgainKeepsWhatThePersonSetInTheIde) {
  test::WriteFileBytes(places.ideToolsFile, IdeWrittenToolsFile({kAstyle, kHelp}, "\n"));
  ASSERT_EQ(Run({"ide-tools", "--install"}).status, 0);
  const std::string firstBackup = test::ReadFileBytes(places.ideToolsFile + ".bak");

  // The IDE rewrote the file after the person gave the insert tool a shortcut
  // (Ctrl+Shift+P), hid the store tool from the menu and switched the desktop
  // program off.
  std::vector<IdeToolEntry> tools = UserToolsThenOurs();
  tools[2].shortcut = "131184";
  tools[3].hideFromMenu = "1";
  tools[4].deactivate = "1";
  tools[4].reload = "1";
  test::WriteFileBytes(places.ideToolsFile, IdeWrittenToolsFile(tools, "\n"));

  UseLibrary("Andere.proc");
  const Outcome outcome = Run({"ide-tools", "--install"});

  EXPECT_EQ(outcome.err, "Die Werkzeuge stehen in \"" + places.ideToolsFile + "\"; \"" +
                             places.ideToolsFile +
                             ".bak\" bleibt die Datei von vor der ersten Einrichtung.\n");
  EXPECT_EQ(outcome.status, 0);
  const std::vector<IdeToolEntry> moved = OurTools("Andere.proc");
  for (std::size_t i = 0; i < moved.size(); ++i) tools[2 + i].arguments = moved[i].arguments;
  tools[4].reload = "2";
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile), IdeWrittenToolsFile(tools, "\n"));
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile + ".bak"), firstBackup);
}

// A file from an install of an earlier version, with its three tools: the
// picker comes in after them, the three keep their places and the shortcut.
TEST_F(IdeToolsCommandTest, InstallAgainAddsTheToolsANewerVersionBrings) {
  std::vector<IdeToolEntry> tools = UserToolsThenOurs();
  tools.pop_back();
  tools[2].shortcut = "131184";
  test::WriteFileBytes(places.ideToolsFile, IdeWrittenToolsFile(tools, "\n"));
  ASSERT_EQ(Run({"ide-tools", "--install"}).status, 0);
  tools.push_back(OurTools().back());
  EXPECT_EQ(tools.back().name, "Prozedur suchen und einfügen");
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile), IdeWrittenToolsFile(tools, "\n"));
}

TEST_F(IdeToolsCommandTest, InstallStartsTheFileAndTheFolderTheIdeHasNotMadeYet) {
  const std::string file = (work.path() / ".purebasic" / "tools.prefs").string();
  const Outcome outcome = Run({"ide-tools", "--install", file});
  EXPECT_EQ(outcome.err, "Die Werkzeuge stehen in \"" + file + "\".\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(test::ReadFileBytes(file),
            IdeWrittenToolsFile(OurTools(), std::string(kPlatformLineEnd)));
  EXPECT_EQ(std::filesystem::exists(file + ".bak"), false);
}

TEST_F(IdeToolsCommandTest, InstallKeepsTheFilesOwnMarkAndEachLinesEnd) {
  // Written by hand: no byte order mark, a comment, mixed line ends, no end
  // after the last line.
  const std::string file = "[ToolsInfo]\r\n; mine\nToolCount = 0";
  test::WriteFileBytes(places.ideToolsFile, file);
  ASSERT_EQ(Run({"ide-tools", "--install"}).status, 0);
  const std::string count = "ToolCount = " + std::to_string(OurTools().size()) + "\r\n";
  std::string groups = IdeWrittenToolsFile(OurTools(), "\r\n");
  groups = groups.substr(groups.find(count) + count.size());
  groups.resize(groups.size() - 2);
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile), "[ToolsInfo]\r\n; mine\n" + count + groups);
}

TEST_F(IdeToolsCommandTest, RefusesWhatTheIdeWouldNotHaveWrittenAndWritesNothing) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string message;
  };
  const std::string notTools =
      "Die Datei \"" + places.ideToolsFile + "\" ist keine Werkzeug-Datei der PureBasic-IDE (";
  const std::string unchanged = ") und bleibt unverändert.\n";
  std::string ninetyEight = "[ToolsInfo]\nToolCount = 98\n";
  const std::vector<Row> rows = {
      {"no [ToolsInfo]", "[Tool_0]\nCommand = x\n",
       notTools + "sie hat keine Gruppe [ToolsInfo]" + unchanged},
      {"two [ToolsInfo]", "[ToolsInfo]\nToolCount = 0\n[ToolsInfo]\nToolCount = 1\n",
       notTools + "sie hat die Gruppe [ToolsInfo] zweimal" + unchanged},
      {"no count", "[ToolsInfo]\nToolCount = viele\n",
       notTools + "ihre Gruppe [ToolsInfo] hat keine Zahl ToolCount" + unchanged},
      {"a count that would wrap", "[ToolsInfo]\nToolCount = 18446744073709551615\n",
       notTools + "ihr ToolCount 18446744073709551615 ist mehr, als die IDE zeigt (100)" +
           unchanged},
      {"a tool past the count", "[ToolsInfo]\nToolCount = 1\n[Tool_0]\n[Tool_1]\n",
       notTools + "sie hat die Gruppe [Tool_1] über ToolCount hinaus" + unchanged},
      {"a tool twice", "[ToolsInfo]\nToolCount = 2\n[Tool_0]\n[tool_0]\n",
       notTools + "sie hat die Gruppe [tool_0] zweimal" + unchanged},
      {"not a prefs file", "Procedure A()\nEndProcedure\n",
       notTools + "Zeile 1 ist weder eine Gruppe noch ein Eintrag" + unchanged},
      {"binary", std::string("[ToolsInfo]\0\x01", 13),
       notTools + "sie enthält NUL-Bytes" + unchanged},
      {"past the IDE's 100 tools", ninetyEight,
       "Die Werkzeuge passen nicht mehr in \"" + places.ideToolsFile +
           "\": die IDE zeigt höchstens 100 Werkzeuge, die Datei hat schon 98; die Datei bleibt "
           "unverändert.\n"},
  };
  for (const Row& row : rows) {
    test::WriteFileBytes(places.ideToolsFile, row.bytes);
    const Outcome outcome = Run({"ide-tools", "--install"});
    EXPECT_EQ(outcome.err, row.message) << row.name;
    EXPECT_EQ(outcome.status, 1) << row.name;
    EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile), row.bytes) << row.name;
    EXPECT_EQ(HasBackup(), false) << row.name;
  }

  places.ideToolsFile.clear();
  const Outcome unknown = Run({"ide-tools", "--install"});
  EXPECT_EQ(unknown.err,
            "Wo die PureBasic-IDE ihre Werkzeuge hält, ist nicht bekannt; bitte die Datei "
            "angeben.\n");
  EXPECT_EQ(unknown.status, 1);
}

TEST_F(IdeToolsCommandTest, RefusesAFolderInPlaceOfTheFile) {
  std::filesystem::create_directory(places.ideToolsFile);
  const Outcome folder = Run({"ide-tools", "--install"});
  EXPECT_NE(folder.err.find(places.ideToolsFile), std::string::npos) << folder.err;
  EXPECT_EQ(folder.status, 1);
  EXPECT_EQ(std::filesystem::is_directory(places.ideToolsFile), true);
  EXPECT_EQ(HasBackup(), false);
}

TEST_F(IdeToolsCommandTest, RemoveTakesOurToolsOutAndNumbersTheRestAsTheIdeDoes) {
  // The person added a tool in the IDE after installing ours.
  const IdeToolEntry grep{"/usr/bin/grep", "%WORD", "Suchen"};
  std::vector<IdeToolEntry> tools = UserToolsThenOurs();
  tools.push_back(grep);
  test::WriteFileBytes(places.ideToolsFile, IdeWrittenToolsFile(tools, "\n"));

  const Outcome outcome = Run({"ide-tools", "--remove"});

  EXPECT_EQ(outcome.err, "Die Werkzeuge von Quillstash sind aus \"" + places.ideToolsFile +
                             "\" entfernt; die alte Datei ist \"" + places.ideToolsFile +
                             ".bak\".\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile),
            IdeWrittenToolsFile({kAstyle, kHelp, grep}, "\n"));

  // Nothing of ours left: nothing written.
  const std::string before = test::ReadFileBytes(places.ideToolsFile);
  const Outcome again = Run({"ide-tools", "--remove"});
  EXPECT_EQ(again.err,
            "In \"" + places.ideToolsFile + "\" stehen keine Werkzeuge von Quillstash.\n");
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(test::ReadFileBytes(places.ideToolsFile), before);
}

}  // namespace
}  // namespace quill
