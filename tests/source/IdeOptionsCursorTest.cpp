// The IDE's cursor, first line and markers follow the lines an insert puts
// above them; its folding, which would fold the wrong blocks, goes.

#include "source/IdeOptionsCursor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/SourceBuffer.h"
#include "source/SourceWriter.h"

namespace quill {
namespace {

// The same move made on the text as the desktop program holds it, lines with
// their own ends, and written back by the edit rule: it must give the bytes
// the move on the file gives.
std::string MovedAsLines(const std::string& bytes, std::size_t before, std::size_t count) {
  LineList lines;
  LineEnds ends;
  SplitSourceLines(bytes, lines, &ends);
  KeepIdeViewAfterInsert(lines, ends, before, count);
  EXPECT_EQ(lines.Count(), ends.Count());
  return SourceFileBytes(lines, SourceWriting{SourceWriteRule::KeepLineEnds, &ends});
}

// A temp file as the IDE hands it to a tool: the editor's text as it stands,
// with its own line ends, then each line of the options block as the IDE
// writes it, the source's line end before "; " and the line (SourceManagement.pb,
// SaveProjectSettings: WriteString(#FILE_SaveSource, NewLine$ + "; " +
// ConfigLines$(i))), so that the file ends without a line end.
std::string IdeTempFile(const std::string& body, const std::vector<std::string>& options,
                        const std::string& blockLineEnd) {
  std::string bytes = body;
  for (const std::string& option : options) bytes += blockLineEnd + "; " + option;
  return bytes;
}

// Fourteen lines with LF ends, as the Linux IDE keeps a source whose lines it
// shows with LF while the source's own line end setting is CR LF.
const std::string kBody =
    "EnableExplicit\n\nProcedure A()\n  Debug 1\nEndProcedure\n\nProcedure B()\n  Debug 2\n"
    "EndProcedure\n\nA()\nB()\n\nDebug 3";

TEST(IdeOptionsCursorTest, TheViewMovesWithTheLinesAboveIt) {
  struct Row {
    const char* name;
    std::size_t before;
    std::size_t count;
    std::vector<std::string> options;
    std::vector<std::string> expected;
  };
  const std::string ide = "IDE Options = PureBasic 6.10 LTS (Linux - x64)";
  const std::vector<Row> rows = {
      {"above the cursor and below the first line shown",
       7,
       5,
       {ide, "CursorPosition = 10", "CursorColumn = 4", "FirstLine = 3", "Folding = -+",
        "Markers = 2,7,12", "EnableXP"},
       {ide, "CursorPosition = 15", "CursorColumn = 4", "FirstLine = 3", "Markers = 2,12,17",
        "EnableXP"}},
      {"right at the cursor's line",
       11,
       5,
       {ide, "CursorPosition = 10", "CursorColumn = 0", "FirstLine = 11"},
       {ide, "CursorPosition = 15", "CursorColumn = 0", "FirstLine = 11"}},
      {"above the first line shown",
       2,
       3,
       {ide, "CursorPosition = 10", "FirstLine = 3", "Markers = 1"},
       {ide, "CursorPosition = 13", "FirstLine = 6", "Markers = 1"}},
      {"below the cursor",
       13,
       5,
       {ide, "CursorPosition = 10", "CursorColumn = 2", "Markers = 11,13", "Folding = -"},
       {ide, "CursorPosition = 10", "CursorColumn = 2", "Markers = 11,18"}},
      {"before a cursor in the first line, which the IDE leaves out",
       1,
       4,
       {ide, "ExecutableFormat = Console", "CursorColumn = 1", "Folding = --"},
       {ide, "ExecutableFormat = Console", "CursorPosition = 4", "CursorColumn = 1"}},
  };
  for (const Row& row : rows) {
    for (const std::string lineEnd : {"\r\n", "\n"}) {
      std::string bytes = IdeTempFile(kBody, row.options, lineEnd);
      EXPECT_EQ(MovedAsLines(bytes, row.before, row.count),
                IdeTempFile(kBody, row.expected, lineEnd))
          << row.name;
      KeepIdeViewAfterInsert(bytes, row.before, row.count);
      EXPECT_EQ(bytes, IdeTempFile(kBody, row.expected, lineEnd)) << row.name;
    }
  }
}

TEST(IdeOptionsCursorTest, KeepsTheMirrorCaseAndTextWithoutABlock) {
  // CR LF lines in the editor and an LF block, and the block's lines ending
  // in their own line ends with a byte order mark in front.
  const std::string crLfBody =
      "\xEF\xBB\xBF"
      "A()\r\nB()\r\n";
  std::string bytes = crLfBody +
                      "; IDE Options = PureBasic 6.10\n; CursorPosition = 1\n"
                      "; Folding = -\n; EnableXP\n";
  const std::string moved =
      crLfBody + "; IDE Options = PureBasic 6.10\n; CursorPosition = 3\n; EnableXP\n";
  EXPECT_EQ(MovedAsLines(bytes, 1, 2), moved);
  KeepIdeViewAfterInsert(bytes, 1, 2);
  EXPECT_EQ(bytes, moved);
  // A text that is nothing but its block, the byte order mark in front of it.
  const std::string onlyBlock = "\xEF\xBB\xBF; IDE Options = PureBasic 6.10\r\n; Folding = -";
  EXPECT_EQ(MovedAsLines(onlyBlock, 1, 3),
            "\xEF\xBB\xBF; IDE Options = PureBasic 6.10\r\n; CursorPosition = 3");

  const std::string plain = "Procedure A()\n; CursorPosition = 1\nEndProcedure\n; comment\n";
  bytes = plain;
  KeepIdeViewAfterInsert(bytes, 1, 2);
  EXPECT_EQ(bytes, plain);
  EXPECT_EQ(MovedAsLines(plain, 1, 2), plain);
}

}  // namespace
}  // namespace quill
