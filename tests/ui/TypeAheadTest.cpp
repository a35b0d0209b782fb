#include "ui/TypeAhead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quill {
namespace {

// The fault this guards against: a backend that hands on only the last letter,
// so that "colorm" selected a procedure starting with "m".
TEST(TypeAheadLettersTest, CollectsLettersTypedWithinTheInterval) {
  const std::vector<std::string> names = {"Rotate", "ColorMix", "HueToRGB", "HSL", "Colour"};
  const auto nameOf = [&](int row) { return names[static_cast<std::size_t>(row)]; };
  struct Key {
    const char* letter;
    int timeMs;
    const char* collected;
    int row;
  };
  const std::vector<Key> keys = {
      {"c", 1000, "c", 1},      // from the top: the first C
      {"o", 1100, "co", 1},     // still fits: the row stays
      {"l", 1200, "col", 1},    //
      {"o", 1300, "colo", 1},   //
      {"u", 1400, "colou", 4},  // only "Colour" fits now
      {"h", 3000, "h", 2},      // after a pause: anew, the next H below
      {"s", 3400, "hs", 3},     // "hs" picks HSL, not HueToRGB
      {"l", 3899, "hsl", 3},    // just within the interval
      {"r", 4400, "r", 0},      // just past it: "r" alone, wrapping to the top
      {"x", 4500, "rx", -1},    // nothing fits
  };
  TypeAheadLetters letters(500);
  int current = -1;
  for (const Key& key : keys) {
    const int row =
        letters.Type(key.letter, key.timeMs, static_cast<int>(names.size()), nameOf, current);
    EXPECT_EQ(letters.Add("", key.timeMs), key.collected) << key.collected;
    EXPECT_EQ(row, key.row) << key.collected;
    if (row != -1) current = row;
  }
}

TEST(TypeAheadLettersTest, ClearStartsAnewAndAClockGoingBackDoesToo) {
  TypeAheadLetters letters(500);
  letters.Add("a", 100);
  letters.Clear();
  EXPECT_EQ(letters.Add("b", 150), "b");
  EXPECT_EQ(letters.Add("c", 50), "c");
}

}  // namespace
}  // namespace quill
