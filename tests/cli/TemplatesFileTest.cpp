#include "cli/TemplatesFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/TemplatesFixture.h"
#include "support/TestSupport.h"

namespace quill::cli {
namespace {

TemplateEntry Directory(int level, std::string name, bool expanded = false) {
  return {level, true, expanded, std::move(name), "", ""};
}

TemplateEntry Template(int level, std::string name, std::string comment, std::string code) {
  return {level, false, false, std::move(name), std::move(comment), std::move(code)};
}

TEST(TemplatesFileTest, ReadsTheIdeFileAndWritesItBackByteForByte) {
  const std::string bytes = test::ReadFileBytes(test::TemplatesFixturePath());
  std::vector<TemplateEntry> entries;
  ASSERT_EQ(ParseTemplatesFile(bytes, entries), true);

  const std::vector<TemplateEntry> expected = {
      Directory(0, "Strings", true),
      Template(1, "Trim both", "Entfernt Leerzeichen\nan beiden Enden",
               "Procedure.s TrimBoth(Text.s)\n  ProcedureReturn Trim(Text)\nEndProcedure"),
      Directory(1, "Paths"),
      Template(2, "JoinPath", "",
               "Procedure.s JoinPath(A.s, B.s)\n  ProcedureReturn A + \"\\\" + B\nEndProcedure"),
      Template(1, "Upper and lower", "",
               "Procedure.s Upper(s.s)\n  ProcedureReturn UCase(s)\nEndProcedure\n\n"
               "Procedure.s Lower(s.s)\n  ProcedureReturn LCase(s)\nEndProcedure"),
      Template(1, "Loop", "Keine Prozedur", "For i = 0 To 9\n  Debug i\nNext"),
      Template(0, "Escapes", "Ein \\n bleibt, C:\\Temp",
               "; Kopfzeile\nProcedure Escapes()\n  Debug \"a\\nb\"\nEndProcedure"),
  };
  EXPECT_EQ(entries, expected);
  EXPECT_EQ(EncodeTemplatesFile(entries, "\n"), bytes);
}

TEST(TemplatesFileTest, ReadingRules) {
  struct Row {
    const char* name;
    std::string bytes;
    std::vector<TemplateEntry> entries;
  };
  const std::vector<Row> rows = {
      {"commands in any case, spaces around the colon, CR LF lines",
       "TEMPLATES:1.0\r\n\r\n  directory :  A  \r\ntemplate:B\r\n code :  x\\ny  \r\n",
       {Directory(0, "A"), Template(1, "B", "", "x\ny")}},
      {"only the first colon splits",
       "TEMPLATES:1.0\nTemplate: a:b\nCode: c: d\n",
       {Template(0, "a:b", "", "c: d")}},
      {"values before the first entry are lost, unknown lines skipped",
       "TEMPLATES:1.0\nCode: lost\nFolder: X\nnonsense\nTemplate: T\n",
       {Template(0, "T", "", "")}},
      {"CloseDirectory never goes below the top",
       "TEMPLATES:1.0\nCloseDirectory\nTemplate: T\n",
       {Template(0, "T", "", "")}},
      {"a lone backslash stays",
       "TEMPLATES:1.0\nTemplate: T\nCode: a\\b\\\n",
       {Template(0, "T", "", "a\\b\\")}},
      {"lone CR lines and a byte order mark",
       "\xEF\xBB\xBFTEMPLATES:1.0\rTemplate: T\rCode: c\r",
       {Template(0, "T", "", "c")}},
  };
  for (const Row& row : rows) {
    std::vector<TemplateEntry> entries;
    EXPECT_EQ(ParseTemplatesFile(row.bytes, entries), true) << row.name;
    EXPECT_EQ(entries, row.entries) << row.name;
  }
}

TEST(TemplatesFileTest, AFileWithoutTheHeaderIsNotRead) {
  std::vector<TemplateEntry> entries = {Template(0, "kept", "", "")};
  for (const std::string bytes : {"", "TEMPLATES:1.1\nTemplate: T\n", " TEMPLATES:1.0\n"}) {
    EXPECT_EQ(ParseTemplatesFile(bytes, entries), false) << bytes;
    EXPECT_EQ(entries.size(), 1u);
  }
}

TEST(TemplatesFileTest, EscapingIsUndoneExactly) {
  for (const std::string text : {"a\\nb", "\\\\", "x\ny\\", "\\n\n\\"}) {
    EXPECT_EQ(UnescapeTemplateText(EscapeTemplateText(text)), text) << text;
  }
  EXPECT_EQ(EscapeTemplateText("C:\\n\new"), "C:\\\\n\\new");
}

TEST(TemplatesFileTest, OpenDirectoriesAreClosedAtTheEnd) {
  const std::vector<TemplateEntry> entries = {Directory(0, "A"), Directory(1, "B"),
                                              Template(2, "T", "", "c")};
  EXPECT_EQ(EncodeTemplatesFile(entries, "\r\n"),
            "TEMPLATES:1.0\r\n\r\nDirectory: A\r\n  Directory: B\r\n    Template: T\r\n"
            "      Code: c\r\n  CloseDirectory\r\nCloseDirectory\r\n");
}

}  // namespace
}  // namespace quill::cli
