#include "app/ContentHasher.h"

#include <algorithm>
#include <vector>

#include "library/SideBySide.h"

// Header-only use: the Windows build needs no library of Debian's for it.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace quill {
namespace {

// Blocks of a part hashed by one thread: enough to be worth starting it.
constexpr std::size_t kBlocksPerPart = 4;

// A block's hash as the hash of the blocks reads it: eight bytes, lowest
// first, whatever the machine's order.
void FeedBlockHash(XXH3_state_t& blocks, XXH64_hash_t hash) {
  unsigned char bytes[8];
  for (unsigned char& byte : bytes) {
    byte = static_cast<unsigned char>(hash & 0xFF);
    hash >>= 8;
  }
  XXH3_64bits_update(&blocks, bytes, sizeof bytes);
}

}  // namespace

struct ContentHasher::State {
  XXH3_state_t block;
  XXH3_state_t blocks;
  std::size_t inBlock = 0;
};

ContentHasher::ContentHasher() : state_(std::make_unique<State>()) {
  XXH3_64bits_reset(&state_->block);
  XXH3_64bits_reset(&state_->blocks);
}

ContentHasher::~ContentHasher() = default;

void ContentHasher::Feed(std::string_view bytes) {
  State& state = *state_;
  while (!bytes.empty()) {
    const std::size_t take = std::min(bytes.size(), kBlockBytes - state.inBlock);
    XXH3_64bits_update(&state.block, bytes.data(), take);
    state.inBlock += take;
    bytes.remove_prefix(take);
    if (state.inBlock < kBlockBytes) return;
    FeedBlockHash(state.blocks, XXH3_64bits_digest(&state.block));
    XXH3_64bits_reset(&state.block);
    state.inBlock = 0;
  }
}

std::uint64_t ContentHasher::Finish() const {
  if (state_->inBlock == 0) return XXH3_64bits_digest(&state_->blocks);
  XXH3_state_t blocks;
  XXH3_copyState(&blocks, &state_->blocks);
  FeedBlockHash(blocks, XXH3_64bits_digest(&state_->block));
  return XXH3_64bits_digest(&blocks);
}

std::uint64_t ContentHasher::HashInParts(std::string_view bytes,
                                         const std::function<void(std::string_view)>& see) {
  const std::size_t count = (bytes.size() + kBlockBytes - 1) / kBlockBytes;
  std::vector<XXH64_hash_t> hashes(count);
  RunInParts(count, PartsFor(count, kBlocksPerPart),
             [&](std::size_t /*part*/, std::size_t begin, std::size_t end) {
               for (std::size_t index = begin; index < end; ++index) {
                 const std::string_view block = bytes.substr(index * kBlockBytes, kBlockBytes);
                 if (see) see(block);
                 hashes[index] = XXH3_64bits(block.data(), block.size());
               }
             });
  XXH3_state_t blocks;
  XXH3_64bits_reset(&blocks);
  for (const XXH64_hash_t hash : hashes) FeedBlockHash(blocks, hash);
  return XXH3_64bits_digest(&blocks);
}

}  // namespace quill
