#include "source/SourceBuffer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Session.h"
#include "source/SourceLines.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Lines = std::vector<std::string>;

Lines Items(const LineList& list) {
  return {list.begin(), list.end()};
}

LineList ListOf(const Lines& items) {
  LineList list;
  for (const auto& item : items) list.AddAfterCurrent(item);
  return list;
}

class SourceBufferTest : public ::testing::Test {
 protected:
  SourceBufferTest() {
    session.ProgramDir = temp.dir();
    files.readChunk = kLargestRead;
  }

  // The reads the files hand out by default; the round trips also read 1 or 2
  // bytes at a time, which puts every line end on a chunk boundary somewhere.
  static constexpr std::size_t kLargestRead = std::size_t{1} << 16;

  test::TempDir temp;
  test::RecordingDialogs dialogs;
  test::FaultyFileSystem files;
  Session session{dialogs, files};
};

struct RoundTrip {
  const char* name;
  std::string fileBytes;
  Lines lines;
  std::string writtenBytes;
};

const std::vector<RoundTrip>& RoundTrips() {
  using namespace std::string_literals;
  static const std::vector<RoundTrip> rows = {
      {"zero bytes give one empty line", "", {""}, "\r\n"},
      {"last line without a line end", "Debug 1", {"Debug 1"}, "Debug 1\r\n"},
      {"LF line ends become CR LF", "a\nb\n", {"a", "b"}, "a\r\nb\r\n"},
      {"CR LF text and empty line unchanged", "x = 1\r\n\r\n", {"x = 1", ""}, "x = 1\r\n\r\n"},
      {"a line end alone is one empty line", "\n", {""}, "\r\n"},
      {"two line ends give an empty line between", "a\n\nb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
      {"NUL splits a line and is dropped", "ab\0cd\r\n"s, {"ab", "cd"}, "ab\r\ncd\r\n"},
      {"NUL at the end ends the last line", "ab\0"s, {"ab"}, "ab\r\n"},
      {"lone CR ends the line, next byte starts one", "a\rb", {"a", "b"}, "a\r\nb\r\n"},
      {"lone CR at the end of the file", "a\r", {"a"}, "a\r\n"},
      {"CR then CR LF", "a\r\r\nb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
      {"LF CR is two line ends", "a\n\rb", {"a", "", "b"}, "a\r\n\r\nb\r\n"},
      {"tabs and spaces kept", " \tx \t\n", {" \tx \t"}, " \tx \t\r\n"},
      {"bytes above 127 unchanged",
       "\xE4\xF6\xFC\xFF\n",
       {"\xE4\xF6\xFC\xFF"},
       "\xE4\xF6\xFC\xFF\r\n"},
  };
  return rows;
}

TEST_F(SourceBufferTest, LoadsAndWritesBackByTheLineEndRules) {
  const std::string path = temp.file("in.pb");
  for (const RoundTrip& row : RoundTrips()) {
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, kLargestRead}) {
      SCOPED_TRACE(std::string(row.name) + ", reads of " + std::to_string(chunk));
      files.readChunk = chunk;
      test::WriteFileBytes(path, row.fileBytes);
      ASSERT_EQ(LoadSource(session.SourceLines, session.Env(), "in.pb"), 1);
      EXPECT_EQ(Items(session.SourceLines), row.lines);
      EXPECT_EQ(session.SourceLines.CurrentPosition(), row.lines.size());

      ASSERT_EQ(WriteSource(session.SourceLines, session.Env(), "out.pb"), 1);
      EXPECT_EQ(test::ReadFileBytes(temp.file("out.pb")), row.writtenBytes);
      EXPECT_EQ(Items(session.SourceLines), row.lines);
    }
    LineList split;
    SplitSourceLines(row.fileBytes, split);
    EXPECT_EQ(Items(split), row.lines) << row.name;
    EXPECT_EQ(split.CurrentPosition(), row.lines.size()) << row.name;
  }
}

TEST_F(SourceBufferTest, LongLinesAcrossReadChunksAreNeitherCutNorSplit) {
  const std::string longLine(200'000, 'x');
  // The CR of the first line is the last byte of the first 64 KiB read.
  const std::string boundaryLine((std::size_t{1} << 16) - 1, 'y');
  const std::string bytes = boundaryLine + "\r\n" + longLine + "\r\nEnd";
  test::WriteFileBytes(temp.file("long.pb"), bytes);

  ASSERT_EQ(LoadSource(session.SourceLines, session.Env(), temp.file("long.pb")), 1);
  EXPECT_EQ(Items(session.SourceLines), (Lines{boundaryLine, longLine, "End"}));
  ASSERT_EQ(WriteSource(session.SourceLines, session.Env(), "long-out.pb"), 1);
  EXPECT_EQ(test::ReadFileBytes(temp.file("long-out.pb")), bytes + "\r\n");
}

// Lines of every length up to well past a machine word, of bytes that lie next
// to the line-end bytes in value (tab, VT, FF, SO, and CR and LF with the high
// bit set), each ended by a different line end, so that a line end is found at
// every offset within a word and nothing else is taken for one.
TEST_F(SourceBufferTest, LineEndsAreFoundAtEveryOffsetAndNothingElseIsTakenForOne) {
  using namespace std::string_literals;
  const std::string filler =
      "\t\x0B\x0C\x0E\x8A\x8D\x01\xFF"
      "aZ "s;
  const std::vector<std::string> ends = {"\n", "\r\n", "\r", "\0"s};
  std::string bytes;
  Lines expected;
  for (std::size_t length = 0; length <= 40; ++length) {
    for (std::size_t end = 0; end < ends.size(); ++end) {
      std::string line;
      for (std::size_t i = 0; i < length; ++i) line += filler[(i + end + length) % filler.size()];
      bytes += line + ends[end];
      expected.push_back(line);
    }
  }
  test::WriteFileBytes(temp.file("offsets.pb"), bytes);
  for (const std::size_t chunk : {std::size_t{1}, std::size_t{7}, std::size_t{1} << 16}) {
    files.readChunk = chunk;
    ASSERT_EQ(LoadSource(session.SourceLines, session.Env(), "offsets.pb"), 1);
    EXPECT_EQ(Items(session.SourceLines), expected) << "reads of " << chunk;
  }
  LineList split;
  LineEnds splitEnds;
  SplitSourceLines(bytes, split, &splitEnds);
  EXPECT_EQ(Items(split), expected);
  // The split notes each line's end as the chunk-by-chunk reading of them does.
  const LineEnds reference = LineEnds::Of(bytes);
  ASSERT_EQ(splitEnds.Count(), reference.Count());
  for (std::size_t i = 0; i < reference.Count(); ++i) {
    EXPECT_EQ(splitEnds.At(i), reference.At(i)) << "line " << i;
  }
}

// The line store is sized ahead from the lines per byte of what was read so
// far; a file whose lines turn short after the first reads outgrows that guess
// and must still load whole.
TEST_F(SourceBufferTest, FileWhoseLinesGetShorterLoadsWhole) {
  Lines expected(2000, std::string(100, 'w'));
  expected.resize(expected.size() + 300'000, "x");
  std::string bytes;
  for (const std::string& line : expected) bytes += line + "\r\n";
  test::WriteFileBytes(temp.file("shrinking.pb"), bytes);

  ASSERT_EQ(LoadSource(session.SourceLines, session.Env(), "shrinking.pb"), 1);
  EXPECT_EQ(session.SourceLines.Count(), expected.size());
  EXPECT_EQ(Items(session.SourceLines), expected);
  EXPECT_EQ(session.SourceLines.CurrentPosition(), expected.size());
}

TEST_F(SourceBufferTest, FileThatCannotBeOpenedLeavesTheLinesAsTheyWere) {
  session.SourceLines = ListOf({"L1", "L2", "L3"});
  session.SourceLines.MoveToIndex(1);
  std::filesystem::create_directory(temp.path() / "folder.pb");

  for (const std::string& name : Lines{"missing.pb", "folder.pb", temp.file("missing.pb")}) {
    EXPECT_EQ(LoadSource(session.SourceLines, session.Env(), name), 0) << name;
    EXPECT_EQ(Items(session.SourceLines), (Lines{"L1", "L2", "L3"})) << name;
    EXPECT_EQ(session.SourceLines.CurrentPosition(), 2u) << name;
  }
}

TEST_F(SourceBufferTest, ReadErrorEndsTheFileWhereItHappened) {
  struct Row {
    const char* name;
    std::size_t failAfter;
    Lines lines;
  };
  const std::vector<Row> rows = {
      {"at the first read", 0, {""}},
      {"inside a line", 3, {"abc"}},
      {"after a complete line", 5, {"abc"}},
      {"inside the second line", 7, {"abc", "de"}},
  };
  test::WriteFileBytes(temp.file("in.pb"), "abc\r\ndef\r\n");
  for (const Row& row : rows) {
    files.Inject(test::Fault::ReadFailsAfterBytes, row.failAfter);
    files.readChunk = 1;
    EXPECT_EQ(LoadSource(session.SourceLines, session.Env(), "in.pb"), 1) << row.name;
    EXPECT_EQ(Items(session.SourceLines), row.lines) << row.name;
  }
}

// Only the comment and empty lines that close the text are built as one text
// for the edit (the IDE's options block lies there); every byte goes out by
// the edit rule, the edit's change included.
TEST_F(SourceBufferTest, TheClosingCommentLinesAreEditedAndTheRestWrittenAsItIs) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string closing;
  };
  const std::vector<Row> rows = {
      {"code, then the options block",
       "Procedure A()\r\nEndProcedure\n; IDE Options\r\n\r\n; Cursor",
       "; IDE Options\r\n\r\n; Cursor"},
      {"nothing but comments: the whole text", "\xEF\xBB\xBF; a\n;b\n", "\xEF\xBB\xBF; a\n;b\n"},
      {"code to the end: nothing to edit", "; head\nx = 1\n", ""},
  };
  for (const Row& row : rows) {
    SplitSourceLines(row.bytes, session.SourceLines, &session.SourceLineEnds);
    std::string seen = "not called";
    const auto edit = [&seen](std::string& closing) {
      seen = closing;
      closing += "!";
    };
    ASSERT_EQ(WriteSourceEditingClosingLines(
                  session.SourceLines, session.Env(), "out.pb",
                  SourceWriting{SourceWriteRule::KeepLineEnds, &session.SourceLineEnds}, edit),
              1)
        << row.name;
    EXPECT_EQ(seen, row.closing) << row.name;
    EXPECT_EQ(test::ReadFileBytes(temp.file("out.pb")), row.bytes + "!") << row.name;
  }
}

// The marker cuts only the settings block it opens: comment and empty lines to
// the end. Code after it is written, marker and all.
TEST_F(SourceBufferTest, WritingStopsAtTheMarkerOfTheSettingsBlock) {
  struct Row {
    const char* name;
    Lines lines;
    std::string written;
  };
  const std::vector<Row> rows = {
      {"settings block after a procedure",
       {"Procedure A()", "EndProcedure", "; ExecutableFormat=Console", "; EnableXP"},
       "Procedure A()\r\nEndProcedure\r\n"},
      {"marker alone on a line", {"a", "; ExecutableFormat="}, "a\r\n"},
      {"a marker followed by code is written with it",
       {"a", "; ExecutableFormat=X", "b = 1"},
       "a\r\n; ExecutableFormat=X\r\nb = 1\r\n"},
      {"blank and indented comment lines belong to the block",
       {"a", "; ExecutableFormat=X", "", " \t", "  ; Folding=-"},
       "a\r\n"},
      {"the block's marker after one followed by code",
       {"a", "; ExecutableFormat=X", "b", "; ExecutableFormat=Y", "; EnableXP"},
       "a\r\n; ExecutableFormat=X\r\nb\r\n"},
      {"marker on the first line of a block alone writes nothing",
       {"; ExecutableFormat=Console", "; EnableXP"},
       ""},
      {"marker after leading spaces is written",
       {"  ; ExecutableFormat=X"},
       "  ; ExecutableFormat=X\r\n"},
      {"marker without its space is written", {";ExecutableFormat=X"}, ";ExecutableFormat=X\r\n"},
      {"marker in other case is written", {"; executableformat=X"}, "; executableformat=X\r\n"},
      {"marker without its equals sign is written",
       {"; ExecutableFormat = X"},
       "; ExecutableFormat = X\r\n"},
      {"line shorter than the marker", {"; ExecutableForma"}, "; ExecutableForma\r\n"},
      {"an LF placed inside a line is written as is", {"a\nb"}, "a\nb\r\n"},
      {"empty list gives an empty file", {}, ""},
  };
  for (const Row& row : rows) {
    session.SourceLines = ListOf(row.lines);
    ASSERT_EQ(WriteSource(session.SourceLines, session.Env(), "out.pb"), 1) << row.name;
    EXPECT_EQ(test::ReadFileBytes(temp.file("out.pb")), row.written) << row.name;
    EXPECT_EQ(std::filesystem::file_size(temp.file("out.pb")), row.written.size()) << row.name;
    EXPECT_EQ(Items(session.SourceLines), row.lines) << row.name;
    EXPECT_EQ(SourceFileBytes(session.SourceLines), row.written) << row.name;
  }
}

TEST_F(SourceBufferTest, FailedWriteReturnsZeroAndLeavesTheOldFile) {
  session.SourceLines = ListOf({"new"});

  EXPECT_EQ(WriteSource(session.SourceLines, session.Env(), "no-such-folder/out.pb"), 0);
  EXPECT_FALSE(std::filesystem::exists(temp.path() / "no-such-folder"));

  test::WriteFileBytes(temp.file("old.pb"), "old\r\n");
  files.Inject(test::Fault::WriteFailsAfterBytes);
  EXPECT_EQ(WriteSource(session.SourceLines, session.Env(), "old.pb"), 0);
  EXPECT_EQ(test::ReadFileBytes(temp.file("old.pb")), "old\r\n");
  // No half-written temporary file stays behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace quill
