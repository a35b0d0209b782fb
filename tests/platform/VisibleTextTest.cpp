#include "platform/VisibleText.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(VisibleTextTest, InvisibleCharactersShowAsMarksAndNothingElseChanges) {
  struct Row {
    const char* name;
    std::string text;
    std::string shown;
  };
  const Row rows[] = {
      {"right-to-left override",
       "\xE2\x80\xAE"
       "evil",
       "[U+202E]evil"},
      {"every embedding and override", "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD",
       "[U+202A][U+202B][U+202C][U+202D]"},
      {"the isolates",
       "a\xE2\x81\xA6"
       "b\xE2\x81\xA7"
       "c\xE2\x81\xA8"
       "d\xE2\x81\xA9",
       "a[U+2066]b[U+2067]c[U+2068]d[U+2069]"},
      {"zero-width space and joiner", "Save\xE2\x80\x8BList\xE2\x80\x8D",
       "Save[U+200B]List[U+200D]"},
      {"byte order mark and soft hyphen", "\xEF\xBB\xBFx\xC2\xADy", "[U+FEFF]x[U+00AD]y"},
      {"a tag character", "x\xF3\xA0\x80\x81", "x[U+E0001]"},
      {"umlauts and other letters stay",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC",
       "Gr\xC3\xB6\xC3\x9F"
       "e \xE2\x82\xAC"},
      {"Windows-1252 bytes stay",
       "Gr\xF6\xDF"
       "e",
       "Gr\xF6\xDF"
       "e"},
      {"a cut sequence stays", "x\xE2\x80", "x\xE2\x80"},
      {"plain text", "Procedure Foo()", "Procedure Foo()"},
  };
  for (const Row& row : rows) EXPECT_EQ(MarkInvisibleCharacters(row.text), row.shown) << row.name;
}

TEST(VisibleTextTest, ALongNameIsCutWithTheMark) {
  EXPECT_EQ(ShownName(std::string(32767, 'x')),
            std::string(kShownNameCharacters, 'x') + "\xE2\x80\xA6");
  EXPECT_EQ(ShownName(std::string(kShownNameCharacters, 'x')),
            std::string(kShownNameCharacters, 'x'));
  // Counted in characters, never cut inside one.
  std::string umlauts;
  for (std::size_t i = 0; i < 100; ++i) umlauts += "\xC3\xA4";
  EXPECT_EQ(ShownName(umlauts, 3), "\xC3\xA4\xC3\xA4\xC3\xA4\xE2\x80\xA6");
  EXPECT_EQ(ShownName("\xE2\x80\xAE"
                      "evil"),
            "[U+202E]evil");
}

}  // namespace
}  // namespace quill
