/*
 * Checks the record of line ends kept beside a list of source lines, one end for each line, and
 * the writer that uses it. Ends come from bytes in three ways, read whole, noted by the line split
 * or fed in chunks, and the three have to agree. Inserting and erasing must keep the record in
 * step with the lines and the file's last line ending as it did. The writer cases split a file and
 * write it back under both rules.
 */
#include "source/LineEnds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/SourceBuffer.h"
#include "source/SourceLines.h"
#include "source/SourceWriter.h"

namespace quill {
namespace {

using Ends = std::vector<LineEnd>;
constexpr LineEnd None = LineEnd::None;
constexpr LineEnd CrLf = LineEnd::CrLf;
constexpr LineEnd Lf = LineEnd::Lf;
constexpr LineEnd Cr = LineEnd::Cr;

Ends EndsOf(const LineEnds& ends) {
  Ends all;
  for (std::size_t i = 0; i < ends.Count(); ++i) all.push_back(ends.At(i));
  return all;
}

// Every split of the bytes into two chunks, a CR LF torn apart among them.
LineEnds FedInTwo(const std::string& bytes, std::size_t cut) {
  // The order counts: chunks first, then Finish, since a CR at the end of a chunk may be half of a
  // CR LF until the next byte or the end is known.
  LineEnds ends;
  ends.Feed(std::string_view(bytes).substr(0, cut));
  ends.Feed(std::string_view(bytes).substr(cut));
  ends.Finish();
  return ends;
}

TEST(LineEndsTest, EachLineKeepsTheEndTheReadingRulesCutItAt) {
  struct Row {
    const char* name;
    std::string bytes;
    Ends ends;
    LineEnd usual;
  };
  // A final line end opens no further line, so a LF b LF has two ends, not three. With no CR LF,
  // LF or CR to go by, as in the empty and NUL rows, the usual end is CR LF.
  const std::vector<Row> rows = {
      {"empty file: one line without an end", "", {None}, CrLf},
      {"no end after the last line", "a\nb", {Lf, None}, Lf},
      {"LF throughout", "a\nb\n", {Lf, Lf}, Lf},
      {"CR throughout", "a\rb\r", {Cr, Cr}, Cr},
      {"mixed: CR LF is the usual end", "a\nb\r\nc\r", {Lf, CrLf, Cr}, CrLf},
      {"an empty line between", "a\r\n\r\nb", {CrLf, CrLf, None}, CrLf},
      {"NUL ends a line too", std::string("a\0b", 3), {LineEnd::Nul, None}, CrLf},
  };
  for (const Row& row : rows) {
    LineList lines;
    LineEnds splitEnds;
    SplitSourceLines(row.bytes, lines, &splitEnds);
    const LineEnds ends = LineEnds::Of(row.bytes);
    EXPECT_EQ(EndsOf(ends), row.ends) << row.name;
    EXPECT_EQ(ends.Count(), lines.Count()) << row.name;
    EXPECT_EQ(ends.Usual(), row.usual) << row.name;
    EXPECT_EQ(EndsOf(splitEnds), row.ends) << row.name << ", as the split notes them";
    EXPECT_EQ(splitEnds.Usual(), row.usual) << row.name << ", as the split notes them";
    // The cut runs from 0 up to the size, so an empty first or last chunk is tried as well.
    for (std::size_t cut = 0; cut <= row.bytes.size(); ++cut) {
      EXPECT_EQ(EndsOf(FedInTwo(row.bytes, cut)), row.ends) << row.name << ", cut at " << cut;
    }
  }
}

TEST(LineEndsTest, NewLinesTakeTheEndOfTheLineTheyFollowAndTheFileEndsAsItDid) {
  struct Row {
    const char* name;
    std::string bytes;
    std::size_t index;
    std::size_t count;
    Ends ends;
  };
  // Indexes count from 0. For a LF b with two lines inserted at 2, b had no end and takes the
  // usual LF, the first new line takes LF too, and the last new line is left with None.
  const std::vector<Row> rows = {
      {"in the middle", "a\nb\r\nc\r", 2, 2, {Lf, CrLf, CrLf, CrLf, Cr}},
      {"at the front: the end of the line they precede", "a\rb\r\n", 0, 1, {Cr, Cr, CrLf}},
      {"behind a last line with an end", "a\nb\n", 2, 2, {Lf, Lf, Lf, Lf}},
      {"behind a last line without one: it takes the usual end", "a\nb", 2, 2, {Lf, Lf, Lf, None}},
      {"into an empty file: it keeps ending without one", "", 0, 3, {CrLf, CrLf, CrLf, None}},
  };
  for (const Row& row : rows) {
    LineEnds ends = LineEnds::Of(row.bytes);
    ends.Insert(row.index, row.count);
    EXPECT_EQ(EndsOf(ends), row.ends) << row.name;
  }

  LineEnds ends = LineEnds::Of("a\r\nb\nc");
  // Erasing entries 1 and 2 leaves the first line last, so its CR LF gives way to None.
  ends.Erase(1, 2);
  EXPECT_EQ(EndsOf(ends), (Ends{None})) << "taking the last line keeps the file ending without one";
  ends = LineEnds::Of("a\nb\r\n");
  ends.Erase(1, 1);
  EXPECT_EQ(EndsOf(ends), (Ends{Lf}));
}

TEST(SourceWriterTest, TheCallerChoosesTheRule) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string standard;  // the Parts' rule
  };
  const std::vector<Row> rows = {
      {"LF", "a\nb\n", "a\r\nb\r\n"},
      {"no end after the last line", "a\nb", "a\r\nb\r\n"},
      {"mixed", "a\r\nb\nc\r", "a\r\nb\r\nc\r\n"},
      {"empty file", "", "\r\n"},
      {"the marker cuts only the Parts' rule", "a\n; ExecutableFormat=Console\n; x\n", "a\r\n"},
      {"a marker with code after it is a line like any other", "a\n; ExecutableFormat=\nb\n",
       "a\r\n; ExecutableFormat=\r\nb\r\n"},
      {"a byte order mark stays in front",
       "\xEF\xBB\xBF"
       "a\n",
       "\xEF\xBB\xBF"
       "a\r\n"},
  };
  for (const Row& row : rows) {
    LineList lines;
    LineEnds ends;
    SplitSourceLines(row.bytes, lines, &ends);
    EXPECT_EQ(SourceFileBytes(lines), row.standard) << row.name;
    // The ends must come from the same split as the lines, one for each line.
    EXPECT_EQ(SourceFileBytes(lines, {SourceWriteRule::KeepLineEnds, &ends}), row.bytes)
        << row.name << ": the edit rule gives the file back byte for byte";
  }
}

}  // namespace
}  // namespace quill
