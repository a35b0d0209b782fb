// The launcher of the IDE's tools hands its words on as it got them.

#include "platform/ToolLaunch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

TEST(ToolLaunchTest, TheArgumentsAfterTheProgramNameStayAsTheyStand) {
  struct Row {
    std::string commandLine;
    std::string arguments;
  };
  const std::vector<Row> rows = {
      // As the IDE starts a tool: RunProgram with the quoted command.
      {R"("C:\Program Files\Quillstash\quillstash-tool.exe" insert --at 12x5 "C:\Users\P\lib.proc" "" "C:\Temp\PB_TempFile0.pb")",
       R"(insert --at 12x5 "C:\Users\P\lib.proc" "" "C:\Temp\PB_TempFile0.pb")"},
      {"quillstash-tool.exe  \t add  --all x.proc", "add  --all x.proc"},
      {"quillstash-tool.exe", ""},
      {"\"C:\\a b\\quillstash-tool.exe\"", ""},
      {"\"unclosed quote", ""},
      {"", ""},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(ArgumentsAfterProgramName(row.commandLine), row.arguments) << row.commandLine;
  }
}

TEST(ToolLaunchTest, TheProgramIsQuotedForItsSpaces) {
  EXPECT_EQ(CommandLineFor("C:\\a b\\quillstash-cli.exe", "insert \"x y\""),
            "\"C:\\a b\\quillstash-cli.exe\" insert \"x y\"");
  EXPECT_EQ(CommandLineFor("C:\\q.exe", ""), "\"C:\\q.exe\"");
}

}  // namespace
}  // namespace quill
