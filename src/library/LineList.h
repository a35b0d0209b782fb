#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/CursorList.h"
#include "library/StoredText.h"

namespace quill {

// The lines of a source, each a view into bytes the list keeps: the file's
// bytes as they were read, or the text of lines an edit added. A source of
// millions of lines is one block of bytes and one view per line, not a string
// per line. Lines that follow each other in the file follow each other in the
// bytes too, one CR between two lines, so that a procedure's code (its lines
// joined by one CR) is a view of them as well (CodeOfLines).
//
// The cursor rules are CursorList's; only the operations that bring new text
// differ, since the list must keep the bytes its lines view into.
class LineList : public CursorList<std::string_view> {
 public:
  using Base = CursorList<std::string_view>;

  void Clear() {
    Base::Clear();
    stores_.clear();
  }

  // Lines of their own, none current.
  void Assign(const std::vector<std::string>& lines) {
    stores_.clear();
    Base::Assign(Keep(lines));
  }
  // Lines that view into `bytes`, which the list keeps; none current.
  void AssignViews(std::vector<std::string_view> lines, SharedBytes bytes) {
    stores_.clear();
    if (bytes) stores_.push_back(std::move(bytes));
    Base::Assign(std::move(lines));
  }

  // As CursorList's, for lines whose text the list keeps from now on.
  void AddRunAfterCurrent(const std::vector<std::string>& run) {
    MakeRoom(run.size());
    Base::AddRunAfterCurrent(Keep(run));
  }
  std::string_view AddAfterCurrent(std::string_view text = {}) {
    MakeRoom(1);
    return Base::AddAfterCurrent(Keep({std::string(text)}).front());
  }
  std::string_view InsertBeforeCurrent(std::string_view text = {}) {
    MakeRoom(1);
    return Base::InsertBeforeCurrent(Keep({std::string(text)}).front());
  }

  // Replaces a line's text: a view of bytes the list keeps already costs no
  // copy, any other text is kept from now on.
  void ReplaceLine(std::size_t index, std::string_view text) {
    Base::At(index) = StoreHolding(text) != nullptr ? text : Keep({std::string(text)}).front();
  }

  // Read-only: a line is changed by replacing it, which keeps its bytes.
  const std::string_view At(std::size_t index) const { return Base::At(index); }
  const std::string_view Current() const { return Base::Current(); }

  // The kept bytes that hold all of `text`; null when no one block does.
  const SharedBytes* StoreHolding(std::string_view text) const;

 private:
  // The texts joined by one CR in a block of their own, and views of them.
  std::vector<std::string_view> Keep(const std::vector<std::string>& texts);
  // Room for `count` more lines. A source read whole has room for exactly its
  // lines, and a store that doubled for the few lines of one ">>" would, for
  // a moment, be three times the views of millions of lines: it grows by an
  // eighth instead, which a run of single lines still pays for rarely.
  void MakeRoom(std::size_t count) {
    if (Count() + count <= Capacity()) return;
    Reserve(Count() + count + std::max<std::size_t>(Count() / 8, 64));
  }

  std::vector<SharedBytes> stores_;
};

// Lines `first` to `last` (0-based, both included) joined by one CR, as a
// view of the list's bytes when they stand so in one block, else as a text
// of its own. `skipFront` bytes of the first line are left out (a byte order
// mark).
StoredText CodeOfLines(const LineList& lines, std::size_t first, std::size_t last,
                       std::size_t skipFront);

}  // namespace quill
