#include "source/InPlaceSplit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "source/LineSplitter.h"

namespace quill {
namespace {

using namespace std::string_literals;

// What a split gave, in a form the tests compare whole.
struct Split {
  std::string bytes;
  std::vector<std::uint64_t> offsets;
  std::vector<std::size_t> lengths;
  std::vector<LineEnd> ends;
  LineEnd usual = LineEnd::None;

  bool operator==(const Split&) const = default;
};

Split SplitIn(std::string bytes, std::size_t parts) {
  LineEnds ends;
  const SplitLines lines = SplitInPlaceInParts(bytes, &ends, parts);
  Split split;
  for (const LineSpan span : lines.spans) {
    const LongLine line =
        span.IsLong() ? lines.longLines[span.Offset()] : LongLine{span.Offset(), span.Length()};
    split.offsets.push_back(line.offset);
    split.lengths.push_back(line.length);
  }
  for (std::size_t i = 0; i < ends.Count(); ++i) split.ends.push_back(ends.At(i));
  split.usual = ends.Usual();
  split.bytes = std::move(bytes);
  return split;
}

// The reference: the lines LineSplitter cuts, joined by one CR, and the ends
// LineEnds::Of notes.
Split ReferenceSplit(const std::string& bytes) {
  Split split;
  LineSplitter lines([&split](std::string_view line) {
    if (!split.offsets.empty()) split.bytes += '\r';
    split.offsets.push_back(split.bytes.size());
    split.lengths.push_back(line.size());
    split.bytes += line;
    return true;
  });
  lines.Feed(bytes);
  lines.Finish();
  const LineEnds ends = LineEnds::Of(bytes);
  for (std::size_t i = 0; i < ends.Count(); ++i) split.ends.push_back(ends.At(i));
  split.usual = ends.Usual();
  return split;
}

// Bytes of a few letters and every line-end byte, so that parts cut through
// CR LF pairs, runs of empty lines and NULs wherever the shares fall.
std::string MixedBytes(std::size_t size, std::uint32_t seed) {
  const std::string alphabet = "ab\r\n\r\n\0 "s;
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bytes += alphabet[(seed >> 24) % alphabet.size()];
  }
  return bytes;
}

// Lines of many lengths, each moved back by the few bytes that the CR LF
// pairs before it in its part freed.
std::string LinesOfEveryLength() {
  std::string bytes;
  for (std::size_t length = 0; length <= 80; ++length) {
    for (std::size_t i = 0; i < length; ++i) bytes += static_cast<char>('A' + (i + length) % 26);
    bytes += "\r\n";
  }
  return bytes;
}

TEST(InPlaceSplitTest, AnyNumberOfPartsSplitsAsTheReadingRulesDo) {
  struct Row {
    const char* name;
    std::string bytes;
  };
  const std::vector<Row> rows = {
      {"empty file", ""},
      {"one line without an end", "Procedure A()"},
      {"CR LF throughout", "a\r\nbb\r\nccc\r\n"},
      {"LF throughout, no end after the last", "a\nbb\nccc"},
      {"lone CR before an LF line", "a\r\rb\n\nc\r"},
      {"only line ends", "\r\n\r\n\n\r\r\n\0\0"s},
      {"a CR LF at every place a share may fall", std::string(40, 'x') + "\r\n" +
                                                      std::string(37, 'y') + "\r\n\r\n" +
                                                      std::string(3, 'z') + "\r"},
      {"lines of every length up to 80", LinesOfEveryLength()},
      {"mixed bytes", MixedBytes(700, 7)},
      {"mixed bytes, longer", MixedBytes(5000, 11)},
  };
  for (const Row& row : rows) {
    const Split reference = ReferenceSplit(row.bytes);
    for (std::size_t parts = 1; parts <= 9; ++parts) {
      EXPECT_EQ(SplitIn(row.bytes, parts), reference) << row.name << ", " << parts << " parts";
    }
    EXPECT_EQ(SplitIn(row.bytes, 64), reference) << row.name << ", 64 parts";
  }
}

// Lines of LineSpan::kLongLength bytes or more go to the table of long lines,
// in order, whichever part finds them.
TEST(InPlaceSplitTest, LongLinesOfEveryPartGoToTheTableInOrder) {
  const std::string longLine(LineSpan::kLongLength, 'L');
  const std::string bytes = "a\r\n" + longLine + "\r\nb\r\n" + longLine + "x\r\nc";
  const Split reference = ReferenceSplit(bytes);
  for (const std::size_t parts : {std::size_t{1}, std::size_t{3}, std::size_t{8}}) {
    std::string split = bytes;
    const SplitLines lines = SplitInPlaceInParts(split, nullptr, parts);
    ASSERT_EQ(lines.longLines.size(), 2u) << parts << " parts";
    EXPECT_EQ(lines.spans[1], LineSpan::Long(0)) << parts << " parts";
    EXPECT_EQ(lines.spans[3], LineSpan::Long(1)) << parts << " parts";
    EXPECT_EQ(SplitIn(bytes, parts), reference) << parts << " parts";
  }
}

}  // namespace
}  // namespace quill
