#include "platform/GroupKeyText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/PlainText.h"

namespace quill {
namespace {

// One reader, two formats: the same text read by each format's rules.
TEST(GroupKeyTextTest, EachFormatsRulesAreData) {
  struct Row {
    const char* name;
    std::string text;
    std::optional<std::string> settings;  // the value of [Tool_1] Command
    std::optional<std::string> ide;
  };
  const std::vector<Row> rows = {
      {"plain", "[Tool_1]\r\nCommand = a.exe\r\n", "a.exe", "a.exe"},
      {"names and keys in any case", "[TOOL_1]\ncommand=a\n", "a", "a"},
      {"spaces after the value", "[Tool_1]\nCommand = a  \n", "a  ", "a"},
      {"tabs count only for the IDE", "[Tool_1]\n\tCommand\t=\ta\n", std::nullopt, "a"},
      {"an indented group line only for the IDE", "  [Tool_1]\nCommand = a\n", std::nullopt, "a"},
      {"the IDE's group line is whole", "[Tool_1] x\nCommand = a\n", "a", std::nullopt},
      {"a comment is no key", "[Tool_1]\n; Command = a\nCommand = b\n", "b", "b"},
      {"the first match wins", "[Tool_1]\nCommand = a\nCommand = b\n", "a", "a"},
      {"the group ends at the next", "[Tool_1]\n[Tool_2]\nCommand = a\n", std::nullopt,
       std::nullopt},
  };
  for (const Row& row : rows) {
    for (const bool ide : {false, true}) {
      const GroupKeyText text(row.text, ide ? kIdePreferenceRules : kSettingsFileRules);
      const auto group = text.FindGroup("Tool_1");
      std::optional<std::string> value;
      if (group) {
        if (const auto found = text.Value(*group, "Command")) value = std::string(*found);
      }
      EXPECT_EQ(value, ide ? row.ide : row.settings) << row.name << (ide ? " (IDE)" : "");
    }
  }
}

// The code-template file's lines: "Command: value", no groups.
TEST(GroupKeyTextTest, TemplateLinesAreCommandsWithValues) {
  struct Row {
    std::string line;
    GroupKeyLine::Kind kind;
    std::string name;
    std::string value;
  };
  const std::vector<Row> rows = {
      {"  Code: a = b:c  ", GroupKeyLine::Kind::Key, "Code", "a = b:c"},
      {"Template: ", GroupKeyLine::Kind::Key, "Template", ""},
      {"  CloseDirectory  ", GroupKeyLine::Kind::Other, "CloseDirectory", ""},
      {"[Code]: x", GroupKeyLine::Kind::Key, "[Code]", "x"},
      {"\tCode: x", GroupKeyLine::Kind::Key, "\tCode", "x"},
      {"", GroupKeyLine::Kind::Empty, "", ""},
  };
  for (const Row& row : rows) {
    const GroupKeyLine read = ReadGroupKeyLine(row.line, kIdeTemplateRules);
    EXPECT_EQ(read.kind, row.kind) << row.line;
    EXPECT_EQ(read.name, row.name) << row.line;
    EXPECT_EQ(read.value, row.value) << row.line;
  }
}

TEST(PlainTextTest, TrimsSpacesOnlyAndFoldsAsciiLettersOnly) {
  EXPECT_EQ(TrimSpaces("  a b  "), "a b");
  EXPECT_EQ(TrimSpaces("\ta\t"), "\ta\t");
  EXPECT_EQ(TrimSpaces("   "), "");
  EXPECT_EQ(TrimBlanks("\t a\t "), "a");
  EXPECT_EQ(TrimLeadingBlanks("\t a\t "), "a\t ");
  EXPECT_EQ(TrimLeadingBlanks(" \t"), "");
  EXPECT_EQ(TrimTrailingSpaces("\ta\t  "), "\ta\t");
  EXPECT_EQ(TrimTrailingSpaces("   "), "");
  EXPECT_TRUE(EqualsIgnoringAsciiCase("ProcedureFile", "PROCEDUREfile"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("\xE4rger", "\xC4rger"));
  EXPECT_FALSE(EqualsIgnoringAsciiCase("a", "ab"));
}

}  // namespace
}  // namespace quill
