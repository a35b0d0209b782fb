/*
 * Checks that a text over the byte limit is cut and ends in kCutMark within that limit, that the
 * cut splits neither a UTF-8 character nor a CR LF pair, and that a huge text comes out at exactly
 * the limit.
 */
#include "ui/TextForWidget.h"

#include <gtest/gtest.h>

#include <string>

namespace quill {
namespace {

TEST(TextForWidgetTest, CutsOnlyWhatDoesNotFitAndMarksTheCut) {
  const std::string mark(kCutMark);
  struct Row {
    const char* name;
    std::string text;
    std::size_t limit;
    std::string shown;
  };
  // In the last two rows 20 and 10 bytes remain beside the mark, but the cut steps back to 19 and
  // 9.
  const Row rows[] = {
      {"fits", "abc", 3, "abc"},
      {"one byte too long", std::string(30, 'a') + "b", 30,
       std::string(30 - mark.size(), 'a') + mark},
      // "ä" is two bytes; its first must not stand alone before the mark.
      {"not inside a character", std::string(19, 'a') + "\xC3\xA4" + std::string(30, 'z'),
       20 + mark.size(), std::string(19, 'a') + mark},
      {"not between CR and LF", std::string(9, 'a') + "\r\n" + std::string(30, 'z'),
       10 + mark.size(), std::string(9, 'a') + mark},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TextForWidget(row.text, row.limit), row.shown) << row.name;
    EXPECT_LE(TextForWidget(row.text, row.limit).size(), std::max(row.limit, row.text.size()))
        << row.name;
  }
  EXPECT_EQ(TextForWidget(std::string(200u * 1024u * 1024u, 'p'), kCellTextLimit).size(),
            kCellTextLimit);
}

}  // namespace
}  // namespace quill
