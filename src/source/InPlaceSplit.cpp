// Why this is fast: a source at the format's limit is millions of short lines,
// and the split, the move of each line and the note of its end are one walk
// over the bytes, 64 at a time, each block's line ends found at once as bit
// masks (FindLineEnds); the walk before it only counts them, so that the line
// store is sized exactly. Noting the ends by a search for any of the three
// line-end bytes (LineEnds::Feed, the reference) cost twice the split itself.
#include "source/InPlaceSplit.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "source/LineSplitter.h"

namespace quill {
namespace {

constexpr std::size_t kBlock = 64;

// The bytes of the block at `data` that end a line: every CR, LF and NUL but
// the LF of a CR LF. `afterCr` tells whether the byte before the block is a
// CR, and becomes whether the block's last one is.
std::uint64_t LineEndsOfBlock(const char* data, std::size_t count, std::uint64_t& afterCr) {
  const LineEndMasks masks = FindLineEnds(data, count);
  const std::uint64_t pairedLineFeeds = masks.lineFeeds & ((masks.carriageReturns << 1) | afterCr);
  afterCr = masks.carriageReturns >> 63;
  return (masks.carriageReturns | masks.lineFeeds | masks.nuls) & ~pairedLineFeeds;
}

// How many line ends `bytes` holds.
std::size_t CountLineEnds(std::string_view bytes) {
  std::size_t count = 0;
  std::uint64_t afterCr = 0;
  for (std::size_t block = 0; block < bytes.size(); block += kBlock) {
    const std::uint64_t ends =
        LineEndsOfBlock(bytes.data() + block, std::min(kBlock, bytes.size() - block), afterCr);
    // Two or three ends in a block: cheaper than a population count where
    // the processor has no instruction for one.
    for (std::uint64_t rest = ends; rest != 0; rest &= rest - 1) ++count;
  }
  return count;
}

class Compactor {
 public:
  Compactor(std::string& bytes, std::size_t lineCount, LineEnds* ends)
      : data_(bytes.data()), ends_(ends) {
    // A little room beyond the lines, for the blocks that ">>" and insert
    // put in: a store of millions of views that had to grow for them would,
    // while it moves, be there twice.
    lines_.spans.reserve(lineCount + lineCount / 64 + 64);
    if (ends_ != nullptr) ends_->Reserve(lineCount);
  }

  // The line of `length` bytes from `from` on moves behind the last one. Its
  // bytes lie at or after where it goes, and nothing past its own end is
  // written, so the bytes still to be read stay as they were.
  void Take(std::size_t from, std::size_t length, LineEnd end) {
    if (!lines_.spans.empty()) data_[written_++] = '\r';
    if (written_ != from) std::memmove(data_ + written_, data_ + from, length);
    lines_.spans.push_back(SpanOfLine(written_, length, lines_.longLines));
    written_ += length;
    if (ends_ != nullptr) ends_->Append(end);
  }

  bool IsEmpty() const { return lines_.spans.empty(); }
  std::size_t Written() const { return written_; }
  SplitLines TakeLines() { return std::move(lines_); }

 private:
  char* data_;
  LineEnds* ends_;
  SplitLines lines_;
  std::size_t written_ = 0;
};

}  // namespace

SplitLines SplitInPlace(std::string& bytes, LineEnds* ends) {
  if (ends != nullptr) ends->Clear();
  // One more for a last line that no end follows.
  Compactor lines(bytes, CountLineEnds(bytes) + 1, ends);
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t lineStart = 0;
  std::uint64_t afterCr = 0;
  for (std::size_t block = 0; block < size; block += kBlock) {
    for (std::uint64_t found =
             LineEndsOfBlock(data + block, std::min(kBlock, size - block), afterCr);
         found != 0; found &= found - 1) {
      const std::size_t end = block + static_cast<std::size_t>(std::countr_zero(found));
      std::size_t next = end + 1;
      LineEnd kind = LineEnd::Cr;
      if (data[end] == '\n') {
        kind = LineEnd::Lf;
      } else if (data[end] == '\0') {
        kind = LineEnd::Nul;
      } else if (next < size && data[next] == '\n') {
        kind = LineEnd::CrLf;
        ++next;
      }
      lines.Take(lineStart, end - lineStart, kind);
      lineStart = next;
    }
  }
  // Bytes after the last end are one more line; so is an empty file.
  if (lineStart < size || lines.IsEmpty()) lines.Take(lineStart, size - lineStart, LineEnd::None);
  if (ends != nullptr) ends->Finish();
  bytes.resize(lines.Written());
  return lines.TakeLines();
}

}  // namespace quill
