#include "platform/InputReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/TemporaryNames.h"
#include "support/FaultyFileSystem.h"
#include "support/MemoryFileSystem.h"

namespace quill {
namespace {

TEST(InputReaderTest, EveryReadHasTheOneSizeBound) {
  test::MemoryFileSystem memory;
  memory.AddFile("/f", "0123456789");
  test::FaultyFileSystem files(memory);
  struct Row {
    const char* name;
    std::uint64_t reported;
    ReadStatus expected;
    std::string content;
  };
  const std::vector<Row> rows = {
      {"as large as it says", 10, ReadStatus::Complete, "0123456789"},
      // A file that says less than it holds is growing under the reader.
      {"longer than it says", 4, ReadStatus::ReadError, ""},
      {"beyond the bound", kMaxInputBytes + 1, ReadStatus::ReadError, ""},
      {"at the bound", kMaxInputBytes, ReadStatus::Complete, "0123456789"},
  };
  for (const Row& row : rows) {
    files.queryAnswer = PathInfo{PathKind::File, row.reported};
    std::string content;
    std::uint64_t announced = 0;
    const ReadStatus status = ReadInput(
        files, "/f", InputChunks{8, 0}, [&](std::uint64_t size) { announced = size; },
        [&](std::string_view chunk) {
          content.append(chunk);
          return true;
        });
    EXPECT_EQ(status, row.expected) << row.name;
    EXPECT_EQ(announced, row.reported <= kMaxInputBytes ? row.reported : 0) << row.name;
    EXPECT_EQ(content, row.content) << row.name;
    EXPECT_EQ(files.OpenHandleCount(), 0) << row.name;
  }
}

TEST(InputReaderTest, AReaderMayStopEarlyAndSeesZeroedSlack) {
  test::MemoryFileSystem memory;
  memory.AddFile("/f", "abcdefgh");
  std::vector<std::string> seen;
  const ReadStatus status =
      ReadInput(memory, "/f", InputChunks{3, 4}, {}, [&](std::string_view chunk) {
        seen.emplace_back(chunk);
        // The slack behind the first chunk has never been written.
        if (seen.size() == 1) {
          EXPECT_EQ(std::string(chunk.data() + 3, 4), std::string(4, '\0'));
        }
        return seen.size() < 2;
      });
  EXPECT_EQ(status, ReadStatus::Complete);
  EXPECT_EQ(seen, (std::vector<std::string>{"abc", "def"}));
  EXPECT_EQ(memory.OpenHandleCount(), 0u);
}

TEST(TemporaryNamesTest, ATemporaryFileIsKnownByItsTargetAndWriter) {
  struct Row {
    const char* name;
    std::string entry;
    std::optional<std::uint64_t> writer;
  };
  const std::string stem = TemporaryNameStem("list.proc", 4242);
  const std::vector<Row> rows = {
      {"the target's", stem + "aB3xYz", 4242},
      {"a counter's tail", stem + "000017", 4242},
      {"a shorter tail", stem + "17", std::nullopt},
      {"a longer tail", stem + "aB3xYz1", std::nullopt},
      {"another target's", TemporaryNameStem("list.proc.bak", 4242) + "aB3xYz", std::nullopt},
      {"a shorter target's", TemporaryNameStem("list.pro", 4242) + "aB3xYz", std::nullopt},
      {"no tail", stem, std::nullopt},
      {"a tail with a point", stem + "a.b", std::nullopt},
      {"no process", ".quillstash--list.proc-aB3xYz", std::nullopt},
      {"the target itself", "list.proc", std::nullopt},
      {"an older run's name", ".quillstash-aB3xYz", std::nullopt},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(TemporaryWriter(row.entry, "list.proc"), row.writer) << row.name;
  }
}

}  // namespace
}  // namespace quill
