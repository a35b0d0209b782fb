#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "library/FillLaterAllocator.h"

namespace quill {

// How one line of a source file ended on disk.
enum class LineEnd : std::uint8_t {
  None,  // the last line, with nothing after it
  CrLf,
  Lf,
  Cr,
  Nul,  // the reading rules end a line at a NUL too
};

std::string_view LineEndBytes(LineEnd end);

// The line end of every line of SourceLines, index for index, so that a write
// by the edit rule gives each line back the end it had, also in a file that
// mixes them. Fed the bytes that the reading rules cut into lines, it holds as
// many ends as they give lines (at least one). The edits of SourceLines make
// the same insertions and removals here.
class LineEnds {
 public:
  // The ends of the lines that SplitSourceLines makes of `bytes`.
  static LineEnds Of(std::string_view bytes);

  // The same, chunk by chunk, as a file is read; Finish after the last.
  void Feed(std::string_view chunk);
  void Finish();
  void Clear();

  // For a reader that cuts the lines itself, in parts side by side: the ends
  // of its `count` lines (None for a last line that no end follows), left for
  // the parts to write, each at its line's index; then FinishFill with how
  // many of them are CR LF, LF and CR.
  std::span<LineEnd> Fill(std::size_t count);
  void FinishFill(std::size_t crLfs, std::size_t lfs, std::size_t crs);

  std::size_t Count() const { return ends_.size(); }
  bool IsEmpty() const { return ends_.empty(); }
  // The end of the 0-based line; for a line beyond those recorded, the usual one.
  LineEnd At(std::size_t index) const { return index < ends_.size() ? ends_[index] : usual_; }
  // The end the file uses throughout: LF or CR where every line end is one,
  // CR LF, as the program writes, for a file that mixes them or has none.
  LineEnd Usual() const { return usual_; }

  // `count` new lines at 0-based `index` take the end of the line they follow
  // (of the line they precede when they open the file, the usual end when that
  // one has none). New lines behind a last line without an end keep the file
  // ending without one: that line takes the usual end, and the last new line
  // none. An empty file ends without one too.
  void Insert(std::size_t index, std::size_t count);
  // Removes the ends of `count` lines from 0-based `index`. A removal that
  // takes the last line of a file that ended without a line end leaves the
  // new last line without one.
  void Erase(std::size_t index, std::size_t count);
  // The ends from 0-based `index` on become those of `tail`, as when the
  // lines from there on were replaced by the lines `tail` was fed.
  void ReplaceFrom(std::size_t index, const LineEnds& tail);

 private:
  void Add(LineEnd end);

  std::vector<LineEnd, FillLaterAllocator<LineEnd>> ends_;
  LineEnd usual_ = LineEnd::CrLf;
  // While feeding: a line has bytes since its last end, or a CR ended it and
  // an LF at the next chunk's start belongs to it.
  bool lineOpen_ = false;
  bool afterCr_ = false;
  std::size_t crLfs_ = 0;
  std::size_t lfs_ = 0;
  std::size_t crs_ = 0;
};

// The bytes of the line end `bytes` uses throughout (LineEnds::Usual).
std::string_view UsualLineEnd(std::string_view bytes);

}  // namespace quill
