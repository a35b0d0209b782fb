/*
 * Stores each rename as a position, its characters at the end of one shared string, and the offset
 * where they end. "ab" and "c_1" give the ends 2 and 5, so Name(1) cuts out 2 to 5.
 */
#include "library/NameChanges.h"

#include <charconv>
#include <iterator>

namespace quill {

void NameChanges::Add(std::size_t position, std::string_view name) {
  positions_.push_back(position);
  text_ += name;
  ends_.push_back(text_.size());
}

void NameChanges::AddRepeat(std::size_t position, std::string_view base, std::size_t counter) {
  char digits[24];
  const auto end = std::to_chars(std::begin(digits), std::end(digits), counter).ptr;
  positions_.push_back(position);
  text_ += base;
  text_ += '_';
  text_.append(digits, end);
  ends_.push_back(text_.size());
}

void NameChanges::Reserve(std::size_t changes) {
  positions_.reserve(changes);
  ends_.reserve(changes);
}

void NameChanges::Clear() {
  positions_.clear();
  ends_.clear();
  text_.clear();
}

// The view points into `text_`: a later Add, AddRepeat or Clear can invalidate it.
std::string_view NameChanges::Name(std::size_t change) const {
  const std::size_t begin = change == 0 ? 0 : ends_[change - 1];
  return std::string_view(text_).substr(begin, ends_[change] - begin);
}

}  // namespace quill
