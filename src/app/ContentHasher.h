#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace quill {

// The 64-bit xxHash of bytes fed in pieces, so that a file or an encoding is
// hashed as it goes by, without being held whole. It tells another program's
// edit from the bytes this run read or wrote; it is no defence against an
// adversary, and the size compared beside it makes a chance match negligible.
class ContentHasher {
 public:
  ContentHasher();
  ~ContentHasher();
  ContentHasher(const ContentHasher&) = delete;
  ContentHasher& operator=(const ContentHasher&) = delete;

  void Feed(std::string_view bytes);
  std::uint64_t Finish() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace quill
