#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "library/CursorList.h"
#include "library/FillLaterAllocator.h"
#include "library/StoredText.h"

namespace quill {

// Where one line's bytes lie, in 8 bytes: its offset into the list's kept
// bytes, counted through all of them as if they stood one after another, and
// its length. A line of kLongLength bytes or more is an entry of the list's
// table of long lines instead (LongLine), the span holding its index there.
class LineSpan {
 public:
  static constexpr std::size_t kLongLength = (std::size_t{1} << 24) - 1;

  // Uninitialised, so that a store of millions of spans that parts fill side
  // by side is not zeroed ahead of them (LineSpans); LineSpan{} is empty.
  LineSpan() = default;
  // A line shorter than kLongLength.
  LineSpan(std::uint64_t offset, std::size_t length) : packed_(offset << 24 | length) {}
  static LineSpan Long(std::size_t index) { return {index, kLongLength}; }

  bool IsLong() const { return Length() == kLongLength; }
  // The offset; for a long line, its index in the table.
  std::uint64_t Offset() const { return packed_ >> 24; }
  std::size_t Length() const { return static_cast<std::size_t>(packed_ & kLongLength); }

  bool operator==(const LineSpan&) const = default;

 private:
  std::uint64_t packed_;
};

// The spans of a list's lines, in order.
using LineSpans = std::vector<LineSpan, FillLaterAllocator<LineSpan>>;

// A line of kLongLength bytes or more: where it starts and how long it is.
struct LongLine {
  std::uint64_t offset = 0;
  std::size_t length = 0;
};

// The span of a line of `length` bytes from `offset` on; a long one goes into
// `longLines`.
inline LineSpan SpanOfLine(std::uint64_t offset, std::size_t length,
                           std::vector<LongLine>& longLines) {
  if (length < LineSpan::kLongLength) return {offset, length};
  longLines.push_back({offset, length});
  return LineSpan::Long(longLines.size() - 1);
}

// The lines of a source, each a view into bytes the list keeps: the file's
// bytes as they were read, or the text of lines an edit added. A source of
// millions of lines is one block of bytes and 8 bytes per line (LineSpan), not
// a string or even a view per line. Lines that follow each other in the file
// follow each other in the bytes too, one CR between two lines, so that a
// procedure's code (its lines joined by one CR) is a view of them as well
// (CodeOfLines).
//
// The cursor rules are CursorList's; only the operations that bring new text
// differ, since the list must keep the bytes its lines view into.
class LineList {
 public:
  static constexpr std::ptrdiff_t kNone = CursorList<LineSpan>::kNone;

  void Clear() {
    spans_.Clear();
    stores_.clear();
    longLines_.clear();
    nextOffset_ = 0;
  }

  std::size_t Count() const { return spans_.Count(); }
  bool IsEmpty() const { return spans_.IsEmpty(); }
  void ResetPosition() { spans_.ResetPosition(); }
  bool MoveNext() { return spans_.MoveNext(); }
  void MoveLast() { spans_.MoveLast(); }
  void MoveToIndex(std::ptrdiff_t index) { spans_.MoveToIndex(index); }
  std::size_t CurrentPosition() const { return spans_.CurrentPosition(); }
  std::ptrdiff_t CurrentIndex() const { return spans_.CurrentIndex(); }
  bool HasCurrent() const { return spans_.HasCurrent(); }
  void MakeCurrent(std::ptrdiff_t index) { spans_.MakeCurrent(index); }
  void DeleteCurrent() { spans_.DeleteCurrent(); }
  std::size_t EraseRun(std::size_t index, std::size_t count) {
    return spans_.EraseRun(index, count);
  }
  void Reserve(std::size_t n) { spans_.Reserve(n); }
  std::size_t Capacity() const { return spans_.Capacity(); }

  // Read-only: a line is changed by replacing it, which keeps its bytes.
  std::string_view At(std::size_t index) const { return TextOf(spans_.At(index)); }
  std::string_view Current() const { return TextOf(spans_.Current()); }

  // Lines of their own, none current.
  void Assign(const std::vector<std::string>& lines) {
    Clear();
    spans_.Assign(Keep(lines));
  }
  // Lines whose spans count from the start of `bytes`, which the list keeps,
  // the long ones in `longLines` (SpanOfLine); none current.
  void AssignSpans(LineSpans spans, SharedBytes bytes, std::vector<LongLine> longLines = {});

  // As CursorList's, for lines whose text the list keeps from now on.
  void AddRunAfterCurrent(const std::vector<std::string>& run) {
    MakeRoom(run.size());
    spans_.AddRunAfterCurrent(Keep(run));
  }
  std::string_view AddAfterCurrent(std::string_view text = {}) {
    MakeRoom(1);
    return TextOf(spans_.AddAfterCurrent(Keep({std::string(text)}).front()));
  }
  std::string_view InsertBeforeCurrent(std::string_view text = {}) {
    MakeRoom(1);
    return TextOf(spans_.InsertBeforeCurrent(Keep({std::string(text)}).front()));
  }

  // Replaces a line's text: a view of bytes the list keeps already costs no
  // copy, any other text is kept from now on.
  void ReplaceLine(std::size_t index, std::string_view text);

  // The kept bytes that hold all of `text`; null when no one block does.
  const SharedBytes* StoreHolding(std::string_view text) const;

  // The lines in order, as views.
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = std::string_view;

    Iterator() = default;
    Iterator(const LineList* list, std::size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return list_->At(index_); }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator before = *this;
      ++index_;
      return before;
    }
    bool operator==(const Iterator& other) const { return index_ == other.index_; }

   private:
    const LineList* list_ = nullptr;
    std::size_t index_ = 0;
  };
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, Count()}; }

 private:
  // A block of kept bytes and the offset its first byte has in the spans.
  struct Store {
    SharedBytes bytes;
    std::uint64_t offset = 0;
  };

  std::string_view TextOf(LineSpan span) const {
    std::uint64_t offset = span.Offset();
    std::size_t length = span.Length();
    if (span.IsLong()) {
      offset = longLines_[offset].offset;
      length = longLines_[span.Offset()].length;
    }
    const Store& store = StoreOf(offset);
    return {store.bytes->data() + (offset - store.offset), length};
  }
  // The block the offset lies in: the last one that starts at or before it.
  const Store& StoreOf(std::uint64_t offset) const {
    if (stores_.size() == 1 || offset < stores_[1].offset) return stores_.front();
    const auto after = std::upper_bound(
        stores_.begin(), stores_.end(), offset,
        [](std::uint64_t wanted, const Store& store) { return wanted < store.offset; });
    return *(after - 1);
  }
  // The span of `text`, which lies within `store`.
  LineSpan SpanIn(const Store& store, std::string_view text);
  // Keeps `bytes` as a block of its own, its offset behind the blocks before.
  const Store& AddStore(SharedBytes bytes);

  // The texts joined by one CR in a block of their own, and their spans.
  LineSpans Keep(const std::vector<std::string>& texts);
  // Room for `count` more lines. A source read whole has a little room beyond
  // its lines; a store that doubled for the few lines of one ">>" would, for a
  // moment, be three times the spans of millions of lines: it grows by an
  // eighth instead, which a run of single lines still pays for rarely.
  void MakeRoom(std::size_t count) {
    if (Count() + count <= Capacity()) return;
    Reserve(Count() + count + std::max<std::size_t>(Count() / 8, 64));
  }

  CursorList<LineSpan, LineSpans::allocator_type> spans_;
  std::vector<Store> stores_;
  std::vector<LongLine> longLines_;
  std::uint64_t nextOffset_ = 0;
};

// Lines `first` to `last` (0-based, both included) joined by one CR, as a
// view of the list's bytes when they stand so in one block, else as a text
// of its own. `skipFront` bytes of the first line are left out (a byte order
// mark).
StoredText CodeOfLines(const LineList& lines, std::size_t first, std::size_t last,
                       std::size_t skipFront);

}  // namespace quill
