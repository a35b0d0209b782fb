#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// The position at which each name first came, for names given one at a time:
// an open-addressed table with a fragment of each name's hash beside it, so
// that it costs no allocation per name and compares two names only when their
// hashes agree. The texts the names view must stay as they are while the
// table is used.
class NameTable {
 public:
  // Positions are kept in 32 bits: no table takes more names than this.
  static constexpr std::size_t kMaxNames = 0xFFFFFFFEu;

  // Room for this many names without growing.
  void Reserve(std::size_t names);
  // Takes the next name and returns the position (counted from 0 in the order
  // of the calls) at which it came first: its own position when it is new.
  std::size_t Add(std::string_view name);
  // The position at which the name came first; npos when it never came.
  std::size_t Find(std::string_view name) const;
  std::size_t Count() const { return count_; }

 private:
  struct Slot {
    std::uint32_t hashFragment;
    // The first position + 1; 0 marks a free slot.
    std::uint32_t entry;
  };

  // The slot that holds the name, or the free slot where it would go.
  std::size_t SlotOf(std::string_view name, std::uint64_t hash) const;
  void Rehash(std::size_t slotCount);
  void Place(std::size_t entry);

  // The names that came first, with their hashes and their positions.
  std::vector<std::string_view> names_;
  std::vector<std::uint64_t> hashes_;
  std::vector<std::size_t> positions_;
  std::vector<Slot> slots_;
  std::size_t count_ = 0;
};

}  // namespace quill
