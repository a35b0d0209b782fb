#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace quill {

// An ordered list with at most one current element. Every operation moves the
// current element by fixed rules that the scanner, the loaders, the name pass
// and the event handlers rely on; see the comment on each operation.
//
// Elements are stored contiguously. A reference returned by AddAfterCurrent or
// InsertBeforeCurrent stays valid until the next insertion or removal; an
// element's position (CurrentIndex) is its stable identity in between, which is
// what MakeCurrent takes.
//
// One position rule: an element is named by its 0-based index (CurrentIndex,
// MoveToIndex, At, MakeCurrent), as list-view rows are; CurrentPosition, the
// same counted from 1, is only for what counts from 1 by nature, a line
// number of SourceLines.
//
// The callers' side of the rules (a current element to read, an index inside
// the list) is checked by assert in debug builds: a broken rule there would
// otherwise read past the store without a word.
// `Allocator` is the store's (FillLaterAllocator for a store that parts fill
// side by side).
template <typename T, typename Allocator = std::allocator<T>>
class CursorList {
 public:
  static constexpr std::ptrdiff_t kNone = -1;

  // Removes every element; none is current.
  void Clear() {
    items_.clear();
    current_ = kNone;
  }

  std::size_t Count() const { return items_.size(); }
  bool IsEmpty() const { return items_.empty(); }

  // No element is current afterwards, so that MoveNext starts a walk.
  void ResetPosition() { current_ = kNone; }

  // The first element when none was current, otherwise the next one. Returns
  // false (and keeps the current element) when there is nothing to move to.
  bool MoveNext() {
    const auto next = current_ + 1;
    if (next >= Size()) return false;
    current_ = next;
    return true;
  }

  // The last element becomes current; none in an empty list.
  void MoveLast() { current_ = Size() - 1; }

  // The element at the 0-based index; none for -1; the last element when the
  // index lies past the end.
  void MoveToIndex(std::ptrdiff_t index) {
    if (index < 0) {
      current_ = kNone;
      return;
    }
    current_ = index < Size() ? index : Size() - 1;
  }

  // 1-based position of the current element; 0 when none is current.
  std::size_t CurrentPosition() const { return static_cast<std::size_t>(current_ + 1); }

  // 0-based index of the current element; kNone when none is current.
  std::ptrdiff_t CurrentIndex() const { return current_; }
  bool HasCurrent() const { return current_ != kNone; }

  T& Current() {
    assert(HasCurrent());
    return items_[static_cast<std::size_t>(current_)];
  }
  const T& Current() const {
    assert(HasCurrent());
    return items_[static_cast<std::size_t>(current_)];
  }

  // A new element directly after the current one, at the front when none is
  // current. The new element becomes current.
  T& AddAfterCurrent() { return AddAfterCurrent(T{}); }
  T& AddAfterCurrent(T value) {
    const auto at = current_ + 1;
    items_.insert(items_.begin() + at, std::move(value));
    current_ = at;
    return Current();
  }

  // A new element directly before the current one, at the front when none is
  // current. The new element becomes current.
  T& InsertBeforeCurrent() { return InsertBeforeCurrent(T{}); }
  T& InsertBeforeCurrent(T value) {
    const auto at = current_ == kNone ? 0 : current_;
    items_.insert(items_.begin() + at, std::move(value));
    current_ = at;
    return Current();
  }

  // Removes the current element (nothing when none is current). The element
  // before it becomes current; when the first element was removed, the new
  // first element; none when the list became empty.
  void DeleteCurrent() {
    if (current_ == kNone) return;
    items_.erase(items_.begin() + current_);
    if (current_ > 0) {
      --current_;
    } else if (items_.empty()) {
      current_ = kNone;
    }
  }

  // Makes the element at a remembered 0-based index current.
  void MakeCurrent(std::ptrdiff_t index) {
    assert(index >= kNone && index < Size());
    current_ = index;
  }

  // Direct access for readers that do not move the current element (the list
  // views, the writers, the command-line program).
  T& At(std::size_t index) {
    assert(index < items_.size());
    return items_[index];
  }
  const T& At(std::size_t index) const {
    assert(index < items_.size());
    return items_[index];
  }
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

  // Replaces the whole content at once, none current; used by readers that
  // build their result aside and commit it only when the read succeeded.
  void Assign(std::vector<T, Allocator> items) {
    items_ = std::move(items);
    current_ = kNone;
  }

  // Places a block of elements directly after the current one (at the front
  // when none is current), in their order; the last of them becomes current.
  // Equivalent to one AddAfterCurrent per element, without moving the tail
  // once per element.
  void AddRunAfterCurrent(std::vector<T, Allocator> run) {
    if (run.empty()) return;
    const auto at = current_ + 1;
    items_.insert(items_.begin() + at, std::make_move_iterator(run.begin()),
                  std::make_move_iterator(run.end()));
    current_ = at + static_cast<std::ptrdiff_t>(run.size()) - 1;
  }

  // Removes up to `count` elements from the 0-based index on and returns the
  // number removed. The element before the run becomes current (the new first
  // element when the run began at the front; none when the list became empty).
  std::size_t EraseRun(std::size_t index, std::size_t count) {
    if (index >= items_.size()) return 0;
    const auto removed = std::min(count, items_.size() - index);
    const auto first = items_.begin() + static_cast<std::ptrdiff_t>(index);
    items_.erase(first, first + static_cast<std::ptrdiff_t>(removed));
    if (items_.empty()) {
      current_ = kNone;
    } else {
      current_ = index > 0 ? static_cast<std::ptrdiff_t>(index) - 1 : 0;
    }
    return removed;
  }

  void Reserve(std::size_t n) { items_.reserve(n); }
  std::size_t Capacity() const { return items_.capacity(); }

 private:
  std::ptrdiff_t Size() const { return static_cast<std::ptrdiff_t>(items_.size()); }

  std::vector<T, Allocator> items_;
  std::ptrdiff_t current_ = kNone;
};

}  // namespace quill
