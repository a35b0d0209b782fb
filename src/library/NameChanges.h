#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

// New names for some records of a list, by position, in list order. The
// texts are kept one after another in one string, so that tens of thousands
// of renamed repeats cost no allocation each.
class NameChanges {
 public:
  // Positions must come in increasing order.
  void Add(std::size_t position, std::string_view name);
  // Adds base + "_" + counter, the name a repeat of a plain name receives.
  void AddRepeat(std::size_t position, std::string_view base, std::size_t counter);
  void Reserve(std::size_t changes);
  void Clear();

  std::size_t Count() const { return positions_.size(); }
  bool IsEmpty() const { return positions_.empty(); }
  std::size_t Position(std::size_t change) const { return positions_[change]; }
  std::string_view Name(std::size_t change) const;

 private:
  std::vector<std::size_t> positions_;
  // Where each name ends in `text_`; the next one begins there.
  std::vector<std::size_t> ends_;
  std::string text_;
};

}  // namespace quill
