// What quillstash-cli writes cannot be forged by what it reads, a failed write
// of its output is a failure, and its output file is never one of its inputs.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "cli/EscapedText.h"

namespace quill {
namespace {

using test::Outcome;
using test::Record;
using test::RunCli;

TEST(EscapedTextTest, ControlCharactersAreShownEscaped) {
  struct Row {
    const char* name;
    std::string text;
    std::string field;
    std::string line;
  };
  const std::vector<Row> rows = {
      {"plain", "Greet(name.s)", "Greet(name.s)", "Greet(name.s)"},
      {"a tab", "a\tb", "a\\tb", "a\tb"},
      {"line breaks", "a\nb\rc", "a\\nb\\rc", "a\\nb\\rc"},
      {"a backslash", "C:\\x", "C:\\\\x", "C:\\x"},
      {"an escape sequence", "\x1b[2J", "\\x1B[2J", "\\x1B[2J"},
      {"NUL, DEL and the rest", std::string("\0\x07\x7f", 3), "\\x00\\x07\\x7F", "\\x00\\x07\\x7F"},
      {"UTF-8 stays", "Grüße", "Grüße", "Grüße"},
  };
  for (const Row& row : rows) {
    std::string scratch;
    EXPECT_EQ(cli::EscapedField(row.text, scratch), row.field) << row.name;
    EXPECT_EQ(cli::EscapedLine(row.text, scratch), row.line) << row.name;
  }
}

class OutputSafetyTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& args) { return RunCli(work.dir(), args); }
  test::TempDir work;
};

// One record is one line, whatever its texts hold.
TEST_F(OutputSafetyTest, ForgedTextsStayInTheirFieldAndReachNoTerminal) {
  test::WriteList(work.file("lib.proc"),
                  {Record("Evil\t99\tFake", "x\n2\tOther",
                          "Procedure Evil()\r\x1b[31mred\rEndProcedure", "line\x1b]0;title\x07")});
  // Windows allows no control character in a file name.
  const bool tabInName = !IsFolderSeparator('\\');
  const std::string sourceName = tabInName ? "tab\there.pb" : "tab-here.pb";
  const std::string shownName = tabInName ? "tab\\there.pb" : "tab-here.pb";
  test::WriteFileBytes(work.file(sourceName), "Procedure A(x\x1b)\nEndProcedure\n");

  struct Row {
    std::vector<std::string> args;
    std::string out;
  };
  const std::vector<Row> rows = {
      {{"list", "lib.proc"}, "1\tEvil\\t99\\tFake\tx\\n2\\tOther\t3\tJa\n"},
      {{"search", "lib.proc", "Evil"}, "1\tEvil\\t99\\tFake\tx\\n2\\tOther\t3\tJa\n"},
      {{"scan", sourceName}, shownName + "\t1\t2\tA\tx\\x1B\n"},
      {{"show", "lib.proc", "#1"},
       test::InPlatformLines(
           "Procedure Evil()\n\\x1B[31mred\nEndProcedure\n\nline\\x1B]0;title\\x07\n")},
  };
  for (const Row& row : rows) {
    const Outcome outcome = Run(row.args);
    EXPECT_EQ(outcome.out, row.out) << row.args[0];
    EXPECT_EQ(outcome.status, 0) << row.args[0] << outcome.err;
  }
}

TEST_F(OutputSafetyTest, AnOutputFileThatIsTheListIsRefusedAndDashIsStandardOutput) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  const std::string list = test::ReadFileBytes(work.file("lib.proc"));
  std::vector<std::string> outputs = {"lib.proc", "./lib.proc"};
  // Wine makes no links; elsewhere a link to the list is the list too.
  std::error_code noLinks;
  std::filesystem::create_symlink("lib.proc", work.file("link.proc"), noLinks);
  if (!noLinks) outputs.push_back("link.proc");
  std::filesystem::create_hard_link(work.file("lib.proc"), work.file("hard.proc"), noLinks);
  if (!noLinks) outputs.push_back("hard.proc");
  for (const std::string& output : outputs) {
    const Outcome outcome = Run({"export", "--format", "json", "-o", output, "lib.proc"});
    EXPECT_EQ(outcome.status, 2) << output;
    EXPECT_EQ(outcome.err.starts_with("Die Ausgabedatei \"" + output +
                                      "\" ist die Liste selbst; sie wird nicht überschrieben."),
              true)
        << outcome.err;
    EXPECT_EQ(test::ReadFileBytes(work.file("lib.proc")), list) << output;
  }
  const Outcome toStdout = Run({"export", "--format", "json", "-o", "-", "lib.proc"});
  EXPECT_EQ(toStdout.status, 0);
  EXPECT_EQ(toStdout.out, Run({"export", "--format", "json", "lib.proc"}).out);
  EXPECT_EQ(std::filesystem::exists(work.file("-")), false);
}

}  // namespace
}  // namespace quill
