// A file that is only read is mapped rather than copied; another writer that
// cuts it short under the mapping must neither end the program nor go
// unnoticed.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <fcntl.h>
#include <string>
#include <vector>

#include "library/ProcedureListFile.h"
#include "platform/InputReader.h"
#include "support/FaultyFileSystem.h"
#include "support/PromptDouble.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));

// Five pages of bytes that differ from page to page, none of them zero.
std::string FivePages() {
  std::string bytes(5 * kPage, 'a');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i / kPage);
  return bytes;
}

TEST(MappedInputTest, AFileCutShortUnderItsReaderReadsAsZerosBeyondTheCutAndSaysSo) {
  struct Row {
    const char* name;
    InputHold hold;
    bool mapped;
  };
  const std::vector<Row> rows = {
      {"mapped", InputHold::MappedForReading, true},
      {"copied", InputHold::Copy, false},
  };
  for (const Row& row : rows) {
    test::TempDir dir;
    const std::string path = dir.file("list.proc");
    const std::string bytes = FivePages();
    test::WriteFileBytes(path, bytes);
    InputBytes input;
    ASSERT_EQ(ReadWholeInput(RealFiles(), path, row.hold, input), ReadStatus::Complete);
    EXPECT_EQ(input.mapping != nullptr, row.mapped) << row.name;
    EXPECT_EQ(input.bytes, bytes) << row.name;
    EXPECT_TRUE(input.StillWhole()) << row.name;

    ASSERT_EQ(::truncate(path.c_str(), static_cast<off_t>(2 * kPage)), 0);
    // Touches every page, the three beyond the new end too.
    const std::string seen(input.bytes);
    EXPECT_EQ(seen.substr(0, 2 * kPage), bytes.substr(0, 2 * kPage)) << row.name;
    EXPECT_EQ(seen.substr(2 * kPage),
              row.mapped ? std::string(3 * kPage, '\0') : bytes.substr(2 * kPage))
        << row.name;
    EXPECT_EQ(input.StillWhole(), !row.mapped) << row.name;
  }
}

// The guard answers only for its own mappings: any other bus error still ends
// the program.
TEST(MappedInputDeathTest, ABusErrorElsewhereStillEndsTheProgram) {
  test::TempDir dir;
  const std::string path = dir.file("other");
  test::WriteFileBytes(path, FivePages());
  InputBytes guarded;
  ASSERT_EQ(ReadWholeInput(RealFiles(), path, InputHold::MappedForReading, guarded),
            ReadStatus::Complete);
  EXPECT_DEATH(
      {
        const int fd = ::open(path.c_str(), O_RDONLY);
        auto* other = static_cast<volatile const char*>(
            ::mmap(nullptr, 5 * kPage, PROT_READ, MAP_PRIVATE, fd, 0));
        ::ftruncate(::open(path.c_str(), O_WRONLY), 0);
        (void)other[4 * kPage];
      },
      "");
}

// Another writer cuts the list short between its mapping and its parse: the
// load fails with the read error's message and leaves the library alone.
TEST(MappedInputTest, AListCutShortWhileItIsParsedIsNotLoaded) {
  struct CutAfterMapping : test::FaultyFileSystem {
    using FaultyFileSystem::FaultyFileSystem;
    std::string path;
    std::shared_ptr<const MappedBytes> MapForReading(FileHandle file, std::uint64_t size) override {
      auto mapping = FaultyFileSystem::MapForReading(file, size);
      EXPECT_EQ(::truncate(path.c_str(), 12), 0);
      return mapping;
    }
  };
  test::TempDir dir;
  CutAfterMapping files(RealFiles());
  files.path = dir.file("list.proc");
  ProcedureList written;
  for (int i = 0; i < 40; ++i) {
    ProcedureRecord record;
    record.Name = "P" + std::to_string(i);
    record.SetCode("Procedure P()\r" + std::string(2 * kPage, 'x') + "\rEndProcedure");
    record.LineCount = 3;
    written.AddAfterCurrent(record);
  }
  test::WriteFileBytes(files.path, EncodeProcedureList(written));

  test::PromptDouble dialogs;
  ProcedureList library;
  library.AddAfterCurrent(ProcedureRecord{});
  InputBytes input;
  EXPECT_EQ(LoadProcedureListToRead(library, {files, dialogs, dir.dir()}, files.path, 1, input), 0);
  EXPECT_EQ(library.Count(), 1u);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].text, CutWhileReadText(files.path));
}

}  // namespace
}  // namespace quill
