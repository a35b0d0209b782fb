#include "ui/CodeColours.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace quill {
namespace {

// WCAG 2's relative luminance and contrast ratio.
double Luminance(Rgb colour) {
  const auto channel = [](unsigned char value) {
    const double v = value / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(colour.red) + 0.7152 * channel(colour.green) +
         0.0722 * channel(colour.blue);
}

double Contrast(Rgb a, Rgb b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Under a dark palette black code on a dark background could not be read;
// each colour of the dark set stands out from a dark base (Fusion's) as far
// as its light twin from white, and as far on the mark.
TEST(CodeColoursTest, TheDarkSetKeepsTheLightSetsContrast) {
  constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};
  constexpr Rgb kDarkBase{0x30, 0x30, 0x30};
  const CodeColours light = CodeColoursFor(kWhite);
  const CodeColours dark = CodeColoursFor(kDarkBase);
  ASSERT_FALSE(light.dark);
  ASSERT_TRUE(dark.dark);
  const auto check = [&](Rgb lightColour, Rgb darkColour, const char* what) {
    EXPECT_GE(Contrast(darkColour, kDarkBase), std::min(Contrast(lightColour, kWhite), 7.0) - 0.05)
        << what;
    EXPECT_GE(Contrast(darkColour, dark.Mark()),
              std::min(Contrast(lightColour, light.Mark()), 4.5) - 0.05)
        << what;
  };
  for (const TokenKind kind :
       {TokenKind::Keyword, TokenKind::Comment, TokenKind::String, TokenKind::Number,
        TokenKind::Constant, TokenKind::Pointer, TokenKind::TypeSuffix}) {
    check(light.Token(kind), dark.Token(kind), "a token");
  }
  check(light.Plain(), dark.Plain(), "plain code");
}

TEST(CodeColoursTest, ABackgroundIsDarkBelowMiddleGrey) {
  EXPECT_FALSE(IsDarkBackground({0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(IsDarkBackground({0xF0, 0xF0, 0xF0}));
  EXPECT_FALSE(IsDarkBackground({0x90, 0x90, 0x90}));
  EXPECT_TRUE(IsDarkBackground({0x70, 0x70, 0x70}));
  EXPECT_TRUE(IsDarkBackground({0x19, 0x19, 0x19}));
  EXPECT_TRUE(IsDarkBackground({0x00, 0x00, 0x80}));  // navy
}

}  // namespace
}  // namespace quill
