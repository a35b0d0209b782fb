#ifdef _WIN32

#include "platform/windows/WideText.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(WideTextTest, BytesShowAsUtf8WhereValidAndAsWindows1252Otherwise) {
  struct Row {
    const char* name;
    std::string bytes;
    std::wstring shown;
  };
  const Row rows[] = {
      {"ascii", "Name (keine)", L"Name (keine)"},
      {"our UTF-8 literal", "W\xC3\xA4hlen", L"W\u00E4hlen"},
      {"a German source in Windows-1252",
       "Gr\xFC\xDF"
       "e",
       L"Gr\u00FC\u00DF"
       L"e"},
      {"Windows-1252 punctuation", "\x80 \x84\x93\x96", L"\u20AC \u201E\u201C\u2013"},
      {"bytes the code page leaves undefined", "\x81\x8D\x8F\x90\x9D",
       L"\u0081\u008D\u008F\u0090\u009D"},
      {"both in one text", "\xC4rger: W\xC3\xA4hlen", L"\u00C4rger: W\u00E4hlen"},
      {"three-byte UTF-8", "\xE2\x82\xAC", L"\u20AC"},
      {"four-byte UTF-8", "\xF0\x9F\x98\x80", L"\U0001F600"},
      {"overlong form", "\xC0\xAF", L"\u00C0\u00AF"},
      {"encoded surrogate", "\xED\xA0\x80", L"\u00ED\u00A0\u20AC"},
      {"cut-off sequence at the end", "ab\xE2\x82", L"ab\u00E2\u201A"},
      {"lone continuation byte", "\xA9", L"\u00A9"},
  };
  for (const Row& row : rows) EXPECT_EQ(WideFromText(row.bytes), row.shown) << row.name;
}

TEST(WideTextTest, TypedTextComesBackInWindows1252AndUtf8ForTheRest) {
  EXPECT_EQ(TextFromWide(L"Gr\u00FC\u00DF"
                         L"e \u20AC"),
            "Gr\xFC\xDF"
            "e \x80");
  EXPECT_EQ(TextFromWide(L"\u0142\u00F3d\u017A"),
            "\xC5\x82\xF3"
            "d\xC5\xBA");
  EXPECT_EQ(TextFromWide(L"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(TextFromWide(L"a\xD800"
                         L"b"),
            "a\xEF\xBF\xBD"
            "b");                                             // a broken pair
  EXPECT_EQ(TextFromWide(L"\u00C4\u0142\u00C4", 2), "\xC4");  // never half a character
  EXPECT_EQ(TextFromWide(L"\u00C4\u0142\u00C4", 3), "\xC4\xC5\x82");
}

TEST(WideTextTest, EveryCharacterSurvivesTheWayThereAndBack) {
  for (char32_t c = 1; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    const std::wstring wide(1, static_cast<wchar_t>(c));
    ASSERT_EQ(WideFromText(TextFromWide(wide)), wide) << static_cast<unsigned>(c);
  }
  for (int b = 1; b < 256; ++b) {
    const std::string byte(1, static_cast<char>(b));
    ASSERT_EQ(TextFromWide(WideFromText(byte)), byte) << b;
  }
}

}  // namespace
}  // namespace quill

#endif
