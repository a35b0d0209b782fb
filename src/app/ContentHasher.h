#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace quill {

// The 64-bit hash of bytes fed in pieces, so that a file or an encoding is
// hashed as it goes by, without being held whole. It tells another program's
// edit from the bytes this run read or wrote; it is no defence against an
// adversary, and the size compared beside it makes a chance match negligible.
//
// The bytes are hashed in blocks of kBlockBytes, each on its own (xxHash's
// XXH3), and then the blocks' hashes in order: bytes held whole hash their
// blocks side by side (HashInParts) to what Feed gives them piece by piece.
class ContentHasher {
 public:
  static constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

  ContentHasher();
  ~ContentHasher();
  ContentHasher(const ContentHasher&) = delete;
  ContentHasher& operator=(const ContentHasher&) = delete;

  void Feed(std::string_view bytes);
  std::uint64_t Finish() const;

  // The hash of `bytes` fed whole. `see`, when given, is shown every block,
  // on the thread that hashes it, while the block is in the cache.
  static std::uint64_t HashInParts(std::string_view bytes,
                                   const std::function<void(std::string_view)>& see = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quill
