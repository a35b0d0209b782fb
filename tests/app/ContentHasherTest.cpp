#include "app/ContentHasher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {
namespace {

constexpr std::size_t kBlock = ContentHasher::kBlockBytes;

std::string BytesOf(std::size_t length) {
  std::string bytes(length, '\0');
  for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + length) % 251);
  return bytes;
}

std::uint64_t HashFedInPieces(std::string_view bytes, std::size_t piece) {
  ContentHasher hasher;
  for (std::size_t at = 0; at < bytes.size(); at += piece) hasher.Feed(bytes.substr(at, piece));
  return hasher.Finish();
}

// Start-up hashes the source held whole, in parts side by side; shutdown
// hashes the file as it reads it, in pieces: both must agree wherever the
// pieces and the blocks fall.
TEST(ContentHasherTest, BytesFedInAnyPiecesHashAsTheyDoWholeInParts) {
  for (const std::size_t length :
       {std::size_t{0}, kBlock - 1, kBlock, kBlock + 1, 3 * kBlock + 17}) {
    const std::string bytes = BytesOf(length);
    const std::uint64_t whole = ContentHasher::HashInParts(bytes);
    for (const std::size_t piece :
         {std::size_t{4093}, kBlock - 3, kBlock, 2 * kBlock + 5, SIZE_MAX}) {
      EXPECT_EQ(HashFedInPieces(bytes, piece), whole) << length << " bytes, pieces of " << piece;
    }
  }
}

TEST(ContentHasherTest, EveryByteAndTheOrderOfTheBlocksCount) {
  const std::string bytes = BytesOf(3 * kBlock + 17);
  std::atomic<std::size_t> seen = 0;
  const std::uint64_t whole =
      ContentHasher::HashInParts(bytes, [&seen](std::string_view block) { seen += block.size(); });
  EXPECT_EQ(seen, bytes.size());
  for (const std::size_t at : {std::size_t{0}, kBlock + 5, 3 * kBlock - 1, 3 * kBlock + 16}) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x40);
    EXPECT_NE(ContentHasher::HashInParts(changed), whole) << "byte " << at;
  }
  const std::string swapped =
      bytes.substr(kBlock, kBlock) + bytes.substr(0, kBlock) + bytes.substr(2 * kBlock);
  EXPECT_NE(ContentHasher::HashInParts(swapped), whole) << "the first two blocks swapped";
}

}  // namespace
}  // namespace quill
