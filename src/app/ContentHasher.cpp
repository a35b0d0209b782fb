#include "app/ContentHasher.h"

// Header-only use: the Windows build needs no library of Debian's for it.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace quill {

struct ContentHasher::State {
  XXH64_state_t xxh;
};

ContentHasher::ContentHasher() : state_(std::make_unique<State>()) {
  XXH64_reset(&state_->xxh, 0);
}

ContentHasher::~ContentHasher() = default;

void ContentHasher::Feed(std::string_view bytes) {
  XXH64_update(&state_->xxh, bytes.data(), bytes.size());
}

std::uint64_t ContentHasher::Finish() const {
  return XXH64_digest(&state_->xxh);
}

}  // namespace quill
