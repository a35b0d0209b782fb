#include "platform/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

struct DisplayCase {
  const char* name;
  std::string bytes;
  std::string utf8;
  bool valid;
};

TEST(TextEncodingTest, ValidUtf8StaysAndOtherBytesAreWindows1252) {
  const std::vector<DisplayCase> cases = {
      {"plain ASCII", "Procedure Foo()", "Procedure Foo()", true},
      {"empty", "", "", true},
      {"UTF-8 umlauts",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       true},
      {"four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", true},
      {"Windows-1252 umlauts",
       "Gr\xFC\xDF"
       "e",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       false},
      {"euro sign and quotes", "\x80 \x84x\x93", "\xE2\x82\xAC \xE2\x80\x9Ex\xE2\x80\x9C", false},
      {"undefined byte is its control", "\x81", "\xC2\x81", false},
      {"overlong slash", "\xC0\xAF", "\xC3\x80\xC2\xAF", false},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC", false},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC", false},
      {"sequence cut by the end", "a\xC3", "a\xC3\x83", false},
      {"long ASCII around UTF-8",
       "Procedure Gr\xC3\xBC\xC3\x9F"
       "e(Text.s) ; and more",
       "Procedure Gr\xC3\xBC\xC3\x9F"
       "e(Text.s) ; and more",
       true},
      {"long ASCII, then Windows-1252",
       "Procedure Stra\xDF"
       "e()",
       "Procedure Stra\xC3\x9F"
       "e()",
       false},
      {"valid and invalid side by side", "\xC3\xBC\xFC", "\xC3\xBC\xC3\xBC", false},
  };
  for (const DisplayCase& c : cases) {
    EXPECT_EQ(ToDisplayUtf8(c.bytes), c.utf8) << c.name;
    EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.name;
    EXPECT_EQ(IsValidUtf8(ToDisplayUtf8(c.bytes)), true) << c.name;
  }
}

TEST(TextEncodingTest, DecodesToCharacters) {
  EXPECT_EQ(DecodeForDisplay("A\xC3\xA4\x9F"), std::u32string({U'A', U'\u00E4', U'\u0178'}));
}

TEST(TextEncodingTest, AppendUtf8ReplacesWhatCannotBeEncoded) {
  std::string out;
  AppendUtf8(out, 0xD800);
  AppendUtf8(out, 0x110000);
  AppendUtf8(out, 0x10FFFF);
  EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

TEST(TextEncodingTest, EveryWindows1252ByteComesBackFromItsCharacter) {
  for (int byte = 0; byte < 256; ++byte) {
    EXPECT_EQ(Windows1252Byte(Windows1252Character(static_cast<unsigned char>(byte))), byte);
  }
  EXPECT_EQ(Windows1252Byte(U'\u20AC'), 0x80);
  EXPECT_EQ(Windows1252Byte(U'\u0100'), -1);
}

}  // namespace
}  // namespace quill
