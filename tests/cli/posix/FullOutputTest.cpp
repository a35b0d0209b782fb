// A full disk behind the standard output of the real executable: the cut-off
// output is no success. Only a process has a standard output to fill.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

class FullOutputTest : public ::testing::Test {
 protected:
  test::TempDir work;
};

// A full disk behind standard output: the cut-off output is no success.
TEST_F(FullOutputTest, AFailedWriteToStandardOutputIsAFailure) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  test::WriteFileBytes(work.file("a.pb"), "Procedure A()\nEndProcedure\n");
  const std::vector<std::vector<std::string>> calls = {
      {"list", "lib.proc"},
      {"export", "--format", "json", "lib.proc"},
      {"export", "--format", "json", "-o", "-", "lib.proc"},
      {"scan", "a.pb"},
      {"show", "lib.proc", "#1"},
      {"--version"},
  };
  for (const auto& args : calls) {
    std::string command =
        "cd " + ShellQuoted(work.dir()) + " && " + ShellQuoted(QUILLSTASH_CLI_PATH);
    for (const auto& arg : args) command += " " + ShellQuoted(arg);
    command += " >/dev/full 2>" + ShellQuoted(work.file("err"));
    const int raw = std::system(command.c_str());
    EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 1) << args[0];
    EXPECT_EQ(test::ReadFileBytes(work.file("err")),
              "Die Ausgabe kann nicht geschrieben werden; sie ist unvollständig.\n")
        << args[0];
  }
}

}  // namespace
}  // namespace quill
