// The trailer lines "Herkunft:" and "Ordner:" at a description's end.

#include "library/DescriptionTrailer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

TEST(DescriptionTrailerTest, TheLastLinesOfTheFormAreTheTrailerInThatOrder) {
  struct Row {
    const char* what;
    std::string description;
    std::string text, origin, folder;
  };
  const std::vector<Row> rows = {
      {"none", "Sucht einen Artikel.", "Sucht einen Artikel.", "", ""},
      {"both", "Sucht.\r\nHerkunft: net/http.pbi, Zeile 9\r\nOrdner: Netz", "Sucht.",
       "net/http.pbi, Zeile 9", "Netz"},
      {"origin only", "Herkunft: a.pb, Zeile 1", "", "a.pb, Zeile 1", ""},
      {"folder only", "Zwei\r\nZeilen\r\nOrdner: Werkzeuge", "Zwei\r\nZeilen", "", "Werkzeuge"},
      {"a lone LF", "Text\nHerkunft: a.pb, Zeile 2", "Text", "a.pb, Zeile 2", ""},
      {"the wrong order leaves the origin in the text", "Ordner: X\r\nHerkunft: a.pb, Zeile 3",
       "Ordner: X", "a.pb, Zeile 3", ""},
      {"not at the end", "Herkunft: a.pb, Zeile 4\r\nmehr Text",
       "Herkunft: a.pb, Zeile 4\r\nmehr Text", "", ""},
      {"the prefix needs its space", "Herkunft:a.pb", "Herkunft:a.pb", "", ""},
      {"empty", "", "", "", ""},
  };
  for (const Row& row : rows) {
    const DescriptionTrailer trailer = SplitDescriptionTrailer(row.description);
    EXPECT_EQ(trailer.text, row.text) << row.what;
    EXPECT_EQ(trailer.origin, row.origin) << row.what;
    EXPECT_EQ(trailer.folder, row.folder) << row.what;
    EXPECT_EQ(HasDescriptionText(row.description), !row.text.empty()) << row.what;
    // What was split joins back to the same text, with CR LF.
    if (row.description.find("\r\n") != std::string::npos ||
        row.description.find('\n') == std::string::npos) {
      EXPECT_EQ(JoinDescriptionTrailer(trailer.text, trailer.origin, trailer.folder),
                row.description)
          << row.what;
    }
  }
}

TEST(DescriptionTrailerTest, SettingOneTrailerLineKeepsTheOtherParts) {
  EXPECT_EQ(WithOrigin("Text\r\nOrdner: Netz", "a.pb, Zeile 5"),
            "Text\r\nHerkunft: a.pb, Zeile 5\r\nOrdner: Netz");
  EXPECT_EQ(WithFolder("Text\r\nHerkunft: a.pb, Zeile 5\r\nOrdner: Alt", "Neu"),
            "Text\r\nHerkunft: a.pb, Zeile 5\r\nOrdner: Neu");
  EXPECT_EQ(WithFolder("", "Netz"), "Ordner: Netz");
  EXPECT_EQ(WithOrigin("Herkunft: alt.pb, Zeile 1", ""), "");
}

}  // namespace
}  // namespace quill
