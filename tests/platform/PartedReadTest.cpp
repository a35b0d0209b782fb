#include "platform/PartedRead.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/InputReader.h"
#include "support/FaultyFileSystem.h"
#include "support/MemoryFileSystem.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

// Three parts of seven bytes, the last one taking the rest: small enough that
// every row below meets a boundary.
constexpr ReadParts kSmallParts{3, 7};

std::string Pattern(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + 7) % 251);
  return bytes;
}

struct Outcome {
  ReadStatus status = ReadStatus::Complete;
  std::string bytes;
  // What the reader was handed as the bytes went by.
  std::string seen;
  FileFailure failure;
};

// The plain read from start to end, the reference.
Outcome ReadPlainly(FileSystem& files, const std::string& path) {
  files.NoteFailure({});
  Outcome outcome;
  outcome.status = ReadInput(files, path, InputChunks{}, {}, [&outcome](std::string_view chunk) {
    outcome.bytes.append(chunk);
    return true;
  });
  outcome.seen = outcome.bytes;
  outcome.failure = files.LastFailure();
  return outcome;
}

// The same file read in `parts`, as large as the file says it is.
Outcome ReadByParts(FileSystem& files, const std::string& path, const ReadParts& parts) {
  files.NoteFailure({});
  const std::uint64_t size = files.Query(path).size;
  const FileHandle file = files.OpenForReading(path);
  EXPECT_NE(file, kNoFile) << path;
  std::string out(static_cast<std::size_t>(size), '#');
  std::size_t got = 0;
  Outcome outcome;
  outcome.status = ReadInParts(files, file, size, parts, out.data(), got,
                               [&outcome](std::string_view part) { outcome.seen.append(part); });
  files.Close(file);
  outcome.bytes = out.substr(0, got);
  outcome.failure = files.LastFailure();
  return outcome;
}

void ExpectSame(const Outcome& parted, const Outcome& plain, const std::string& row) {
  EXPECT_EQ(parted.status, plain.status) << row;
  EXPECT_EQ(parted.bytes, plain.bytes) << row;
  EXPECT_EQ(parted.seen, parted.bytes) << row;
  EXPECT_EQ(parted.failure, plain.failure) << row;
}

TEST(PartedReadTest, AFileReadInPartsEqualsThePlainRead) {
  const std::vector<std::size_t> sizes = {0, 1, 6, 7, 8, 13, 14, 15, 20, 21, 22, 40};
  test::TempDir dir;
  test::MemoryFileSystem memory;
  // Each read hands out at most three bytes, so parts are read in pieces.
  memory.readChunk = 3;
  for (const std::size_t size : sizes) {
    const std::string real = dir.file("f" + std::to_string(size));
    test::WriteFileBytes(real, Pattern(size));
    memory.AddFile("/f", Pattern(size));
    const std::string row = std::to_string(size) + " bytes";
    ExpectSame(ReadByParts(RealFiles(), real, kSmallParts), ReadPlainly(RealFiles(), real),
               row + " on disk");
    ExpectSame(ReadByParts(memory, "/f", kSmallParts), ReadPlainly(memory, "/f"),
               row + " in memory");
    EXPECT_EQ(ReadByParts(memory, "/f", kSmallParts).bytes, Pattern(size)) << row;
  }
  EXPECT_EQ(memory.OpenHandleCount(), 0u);
}

TEST(PartedReadTest, AReadThatFailsPartWayFailsAsThePlainRead) {
  test::MemoryFileSystem memory;
  memory.AddFile("/f", Pattern(21));
  test::FaultyFileSystem files(memory);
  // In the first part, at a part's start, inside the last part, at the end.
  for (const std::size_t faultAt : {0u, 3u, 7u, 8u, 20u, 21u}) {
    const std::string row = "fails after " + std::to_string(faultAt) + " bytes";
    files.Inject(test::Fault::ReadFailsAfterBytes, faultAt);
    const Outcome plain = ReadPlainly(files, "/f");
    const Outcome parted = ReadByParts(files, "/f", kSmallParts);
    files.Heal();
    EXPECT_EQ(plain.status, ReadStatus::ReadError) << row;
    ExpectSame(parted, plain, row);
  }
  EXPECT_EQ(files.OpenHandleCount(), 0);
}

// Reads as the file layer below, except that one range of the file reads as
// its end: a file that ended and then went on while its parts were read.
struct EndsForAWhile : test::MemoryFileSystem {
  std::uint64_t from = 0;
  std::uint64_t to = 0;
  std::int64_t ReadAt(FileHandle file, char* buffer, std::size_t size, std::uint64_t offset,
                      FileFailure& failure) override {
    if (offset >= from && offset < to) return 0;
    return MemoryFileSystem::ReadAt(file, buffer, size, offset, failure);
  }
};

TEST(PartedReadTest, AFileThatChangesWhileItIsReadIsToldAsThePlainReadTellsIt) {
  test::MemoryFileSystem memory;
  memory.AddFile("/f", Pattern(21));
  test::FaultyFileSystem files(memory);
  struct Row {
    const char* name;
    std::uint64_t reported;
    ReadStatus expected;
    std::size_t bytes;
  };
  const std::vector<Row> rows = {
      // It grew after it said how large it was.
      {"longer than it says", 17, ReadStatus::ReadError, 17},
      {"one byte longer than it says", 20, ReadStatus::ReadError, 20},
      // It was cut before the read reached the cut.
      {"shorter than it says", 30, ReadStatus::Complete, 21},
  };
  for (const Row& row : rows) {
    files.queryAnswer = PathInfo{PathKind::File, row.reported};
    const Outcome plain = ReadPlainly(files, "/f");
    const Outcome parted = ReadByParts(files, "/f", kSmallParts);
    EXPECT_EQ(parted.status, row.expected) << row.name;
    EXPECT_EQ(parted.status, plain.status) << row.name;
    EXPECT_EQ(parted.bytes, Pattern(row.bytes)) << row.name;
    EXPECT_EQ(parted.failure, plain.failure) << row.name;
  }

  EndsForAWhile gap;
  gap.AddFile("/f", Pattern(21));
  gap.from = 7;
  gap.to = 14;
  const Outcome parted = ReadByParts(gap, "/f", kSmallParts);
  EXPECT_EQ(parted.status, ReadStatus::ReadError);
  EXPECT_EQ(parted.failure, (FileFailure{FileProblem::ChangedWhileRead, 0}));
  EXPECT_EQ(parted.bytes, Pattern(7));
}

TEST(PartedReadTest, ALargeFileIsReadInPartsThatCoverItWhole) {
  struct Row {
    const char* name;
    std::uint64_t size;
    bool inParts;
  };
  const std::vector<Row> rows = {
      {"empty", 0, false},
      {"one byte", 1, false},
      {"just under the parted size", (std::uint64_t{8} << 20) - 1, false},
      {"a list at the format's limit", 86692029, true},
      {"at the bound", kMaxInputBytes, true},
  };
  for (const Row& row : rows) {
    const ReadParts parts = PartsForRead(row.size);
    if (!row.inParts) {
      EXPECT_EQ(parts.count, 1u) << row.name;
    }
    // A machine of one core reads every file in one part.
    if (parts.count == 1) continue;
    EXPECT_LE(parts.count, 8u) << row.name;
    EXPECT_EQ(parts.partBytes % 65536, 0u) << row.name;
    // Every byte in a part, and no part empty.
    EXPECT_LT((parts.count - 1) * parts.partBytes, row.size) << row.name;
    EXPECT_GE(parts.count * parts.partBytes, row.size) << row.name;
  }

  // A whole file read through the one reader, its bytes seen as they come.
  test::MemoryFileSystem memory;
  const std::string large = Pattern((std::size_t{9} << 20) + 5);
  memory.AddFile("/large", large);
  std::string content;
  std::string seen;
  bool opened = false;
  EXPECT_EQ(ReadWholeFile(
                memory, "/large", content, [&opened] { opened = true; },
                [&seen](std::string_view bytes) { seen.append(bytes); }),
            ReadStatus::Complete);
  EXPECT_EQ(opened, true);
  EXPECT_EQ(content.size(), large.size());
  EXPECT_EQ(content == large, true);
  EXPECT_EQ(seen == large, true);
  EXPECT_EQ(memory.OpenHandleCount(), 0u);
}

}  // namespace
}  // namespace quill
