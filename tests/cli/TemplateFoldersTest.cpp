// A template's folder as the trailer line of its record's description.

#include "cli/TemplateFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill::cli {
namespace {

TEST(TemplateFoldersTest, TheTrailerLineComesAndGoesWithoutTouchingTheText) {
  struct Row {
    const char* name;
    std::string description;
    std::string folder;
  };
  const std::vector<Row> rows = {
      {"with text", "Sucht.\r\nZweite Zeile", "Strings/Paths"},
      {"without text", "", "Strings"},
      {"no folder", "Sucht.", ""},
  };
  for (const Row& row : rows) {
    const std::string described = WithFolderLine(row.description, row.folder);
    std::string rest;
    EXPECT_EQ(FolderOfDescription(described, rest), row.folder) << row.name;
    EXPECT_EQ(rest, row.description) << row.name;
  }
  EXPECT_EQ(WithFolderLine("Sucht.", "A/B"), "Sucht.\r\n\r\nOrdner: A/B");
}

TEST(TemplateFoldersTest, AnOrdnerLineOfTheTextItselfIsNoTrailer) {
  for (const std::string description :
       {"Text\r\nOrdner: Strings", "Text\nOrdner: Strings", "Ordner: "}) {
    std::string rest;
    EXPECT_EQ(FolderOfDescription(description, rest), "") << description;
    EXPECT_EQ(rest, description) << description;
  }
}

}  // namespace
}  // namespace quill::cli
