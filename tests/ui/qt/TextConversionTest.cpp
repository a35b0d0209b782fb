/*
 * Pins down how stored bytes become text on the screen and how that text turns back into bytes,
 * mostly by tables of input and expected output. Conversion is checked each way and chained, as
 * are cuts at a byte limit and line breaks. The tests share no state, and a failing row prints its
 * name while the rest still run.
 */
#include "ui/qt/TextConversion.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(TextConversionTest, ValidUtf8ShowsAsItselfEveryOtherByteAsItsWindows1252Character) {
  struct Row {
    const char* name;
    std::string bytes;
    std::u16string shown;
  };
  // Some literals are split before "e" because a hex escape takes in every hex digit that follows
  // it. The choice falls per sequence, not per text: in the last row C3 A4 shows as one ä, and so
  // does the lone E4.
  const Row rows[] = {
      {"ascii", "Procedure Foo()", u"Procedure Foo()"},
      {"utf-8 umlauts",
       "Gr\xC3\xB6\xC3\x9F"
       "e",
       u"Größe"},
      {"windows-1252 umlauts",
       "Gr\xF6\xDF"
       "e",
       u"Größe"},
      {"windows-1252 punctuation", "\x80 \x84x\x93 \x96", u"€ „x“ –"},
      {"bytes the code page leaves undefined", "\x81\x8D\x8F\x90\x9D",
       u"\u0081\u008D\u008F\u0090\u009D"},
      {"four-byte sequence", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"overlong encoding of NUL", "\xC0\x80", u"À€"},
      {"overlong three-byte form", "\xE0\x80\xAF", u"à€¯"},
      {"encoded surrogate", "\xED\xA0\x80", u"í\u00A0€"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"ô\u0090€€"},
      {"sequence cut off at the end", "a\xE2\x82", u"aâ‚"},
      {"lead byte followed by ascii",
       "\xC3"
       "A",
       u"ÃA"},
      {"mixed in one text", "\xC3\xA4 und \xE4", u"ä und ä"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(DisplayText(row.bytes).toStdU16String(), row.shown) << row.name;
  }
}

TEST(TextConversionTest, DisplayedTextComesBackAsUtf8WithoutNul) {
  EXPECT_EQ(TextFromDisplay(QString::fromStdU16String(u"Größe €")),
            "Gr\xC3\xB6\xC3\x9F"
            "e \xE2\x82\xAC");
  // The original bytes are not restored: F6 goes in as one byte and returns as C3 B6.
  EXPECT_EQ(TextFromDisplay(DisplayText("Gr\xF6\xDF"
                                        "e")),
            "Gr\xC3\xB6\xC3\x9F"
            "e");
  // Without the length 3 the string would end at the NUL and not test its removal.
  EXPECT_EQ(TextFromDisplay(QString::fromStdU16String(std::u16string(u"a\0b", 3))), "ab");
}

TEST(TextConversionTest, CutNeverEndsInsideAValidSequence) {
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t maxBytes;
    std::string kept;
  };
  // Limits count bytes. At limit 5 the four-byte sequence from offset 2 would lose its last byte,
  // so the cut falls back to 2.
  const Row rows[] = {
      {"short enough", "abc", 5, "abc"},
      {"exactly the limit", "abc", 3, "abc"},
      {"plain cut", "abcdef", 4, "abcd"},
      {"before a two-byte sequence", "a\xC3\xB6", 2, "a"},
      {"after a two-byte sequence", "a\xC3\xB6x", 3, "a\xC3\xB6"},
      {"windows-1252 bytes count one each", "\xF6\xF6\xF6", 2, "\xF6\xF6"},
      {"before a four-byte sequence", "ab\xF0\x9F\x98\x80", 5, "ab"},
      {"zero", "abc", 0, ""},
      {"inside a line break", "ab\r\ncd", 3, "ab"},
      {"after a line break", "ab\r\ncd", 4, "ab\r\n"},
      {"lone cr", "ab\rcd", 3, "ab\r"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(std::string(CutAtCharacter(row.bytes, row.maxBytes)), row.kept) << row.name;
  }
}

TEST(TextConversionTest, LineBreaksShowAsOneNewlineAndComeBackAsCrLf) {
  struct Row {
    const char* name;
    std::string stored;
    std::string shown;
  };
  const Row rows[] = {
      {"cr lf", "one\r\ntwo\r\n", "one\ntwo\n"},
      {"lone lf", "one\ntwo", "one\ntwo"},
      {"lone cr, as in a procedure's code", "one\rtwo", "one\ntwo"},
      {"empty lines", "\r\n\r\n", "\n\n"},
      {"lf cr is two breaks", "a\n\rb", "a\n\nb"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(LineBreaksForDisplay(row.stored), row.shown) << row.name;
  }
  // Every newline becomes CR LF, even where a lone CR or LF was stored.
  EXPECT_EQ(LineBreaksFromDisplay("one\ntwo\n\nthree"), "one\r\ntwo\r\n\r\nthree");
}

}  // namespace
}  // namespace quill
