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
  // The line the IDE tools write too, and the order of the trailer lines.
  EXPECT_EQ(WithFolderLine("Sucht.", "A/B"), "Sucht.\r\nOrdner: A/B");
  EXPECT_EQ(WithFolderLine("Sucht.\r\nHerkunft: a.pb, Zeile 3", "A"),
            "Sucht.\r\nHerkunft: a.pb, Zeile 3\r\nOrdner: A");
}

TEST(TemplateFoldersTest, TheFolderIsReadAsTheLibraryReadsTheTrailer) {
  struct Row {
    std::string description;
    std::string folder;
    std::string rest;
  };
  const std::vector<Row> rows = {
      {"Text\r\nOrdner: Strings", "Strings", "Text"},
      {"Text\nOrdner: Strings", "Strings", "Text"},
      // As lists of earlier versions hold it: an empty line before the trailer.
      {"Text\r\n\r\nOrdner: Strings", "Strings", "Text"},
      // The origin stays with the text, the folder goes.
      {"Text\r\nHerkunft: a.pb, Zeile 3\r\nOrdner: S", "S", "Text\r\nHerkunft: a.pb, Zeile 3"},
      {"Ordner: ", "", "Ordner: "},
      {"Text\r\nOrdner: Strings\r\nmehr", "", "Text\r\nOrdner: Strings\r\nmehr"},
  };
  for (const Row& row : rows) {
    std::string rest;
    EXPECT_EQ(FolderOfDescription(row.description, rest), row.folder) << row.description;
    EXPECT_EQ(rest, row.rest) << row.description;
  }
}

}  // namespace
}  // namespace quill::cli
