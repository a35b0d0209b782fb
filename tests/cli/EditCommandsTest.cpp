// remove and describe: changing one record and saving the list.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

using test::NamesOf;
using test::Outcome;
using test::ReadList;
using test::RunCli;

using Names = std::vector<std::string>;

class EditCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteList(work.file("lib.proc"), test::SampleLibrary()); }
  Outcome Run(const std::vector<std::string>& args) { return RunCli(work.dir(), args); }

  test::TempDir work;
};

TEST_F(EditCommandsTest, RemoveByNameOrNumber) {
  Outcome outcome = Run({"remove", "lib.proc", "Twice"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(NamesOf(ReadList(work.file("lib.proc"))), (Names{"Greet"}));

  outcome = Run({"describe", "lib.proc", "greet ", "--text", "Sagt hallo"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(ReadList(work.file("lib.proc")).at(0).Description, "Sagt hallo");

  outcome = Run({"remove", "lib.proc", "#1"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(ReadList(work.file("lib.proc")).size(), 0u);
}

TEST_F(EditCommandsTest, RemovingWhatIsNotThereLeavesTheFileAlone) {
  const std::string before = test::ReadFileBytes(work.file("lib.proc"));
  EXPECT_EQ(Run({"remove", "lib.proc", "Missing"}).status, 1);
  EXPECT_EQ(Run({"remove", "lib.proc", "#3"}).status, 1);
  EXPECT_EQ(Run({"describe", "lib.proc", "Missing", "--text", "x"}).status, 1);
  EXPECT_EQ(test::ReadFileBytes(work.file("lib.proc")), before);
}

TEST_F(EditCommandsTest, DescribeStoresLineBreaksAsCrLf) {
  test::WriteFileBytes(work.file("unix.txt"), "Erste Zeile\nZweite Zeile\n");
  test::WriteFileBytes(work.file("windows.txt"), "Eins\r\n\r\nDrei");
  test::WriteFileBytes(work.file("blank.txt"), "\n\n");
  struct Row {
    std::vector<std::string> options;
    std::string description;
  };
  const std::vector<Row> rows = {
      {{"--text", "Kurz"}, "Kurz"},
      {{"--text", "a\nb\r\nc\rd"}, "a\r\nb\r\nc\r\nd"},
      {{"--text", ""}, ""},
      {{"--file", "unix.txt"}, "Erste Zeile\r\nZweite Zeile"},
      {{"--file", "windows.txt"}, "Eins\r\n\r\nDrei"},
      {{"--file", "blank.txt"}, "\r\n"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"describe", "lib.proc", "#2"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.status, 0) << row.options[1];
    const auto records = ReadList(work.file("lib.proc"));
    EXPECT_EQ(records.at(1).Description, row.description) << row.options[1];
    EXPECT_EQ(records.at(0).Description, "Grüßt.\r\nZweite Zeile") << row.options[1];
  }
}

TEST_F(EditCommandsTest, DescribeFromAFileThatCannotBeRead) {
  const Outcome outcome = Run({"describe", "lib.proc", "#1", "--file", "missing.txt"});
  EXPECT_EQ(outcome.err, "Die Datei \"missing.txt\" kann nicht geöffnet werden.\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(ReadList(work.file("lib.proc")).at(0).Description, "Grüßt.\r\nZweite Zeile");
}

}  // namespace
}  // namespace quill
