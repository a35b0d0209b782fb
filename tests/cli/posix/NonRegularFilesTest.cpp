// Pipes and devices named on quillstash-cli's command line, which only POSIX
// systems make from a test.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

using test::Outcome;
using test::RunCli;

// A pipe or a device named anywhere on the command line is refused at once:
// no read waits for a writer that never comes or runs without end, and no
// list is changed.
TEST(NonRegularFilesTest, WhatIsNoRegularFileIsRefusedAtOnce) {
  test::TempDir work;
  const std::string pipe = work.file("pipe.pb");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  test::WriteList(work.file("good.proc"), test::SampleLibrary());
  const std::string good = test::ReadFileBytes(work.file("good.proc"));
  const auto notAFile = [](const std::string& path) {
    return "Die Datei \"" + path +
           "\" ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket) und wird nicht "
           "gelesen.\n";
  };
  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Row> rows = {
      {{"scan", "/dev/zero"}, notAFile("/dev/zero")},
      {{"scan", "pipe.pb"}, notAFile("pipe.pb")},
      {{"import", "good.proc", "pipe.pb"}, notAFile("pipe.pb")},
      {{"list", "/dev/zero"}, "Fehler: " + notAFile("/dev/zero")},
      {{"merge", "good.proc", "/dev/zero"},
       "Fehler: " + notAFile("/dev/zero") + "Die Liste \"good.proc\" bleibt unverändert.\n"},
      {{"describe", "good.proc", "#1", "--file", "pipe.pb"}, notAFile("pipe.pb")},
  };
  for (const Row& row : rows) {
    if (row.args[1] == "/dev/zero" && !std::filesystem::exists("/dev/zero")) continue;
    const Outcome outcome = RunCli(work.dir(), row.args);
    EXPECT_EQ(outcome.status, 1) << row.args[0] << " " << row.args[1];
    EXPECT_EQ(outcome.err, row.err) << row.args[0] << " " << row.args[1];
  }
  EXPECT_EQ(test::ReadFileBytes(work.file("good.proc")), good);
}

}  // namespace
}  // namespace quill
