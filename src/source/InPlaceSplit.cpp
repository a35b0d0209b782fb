// Why this is fast: a source at the format's limit is millions of short lines.
// The bytes are cut into parts at line starts, and the parts are walked side
// by side twice: once to count their line ends and the bytes their lines keep,
// 16 bytes at a time in byte-wide counters, which tells every part where its
// lines go and sizes the line store exactly; then to find each line end, all
// of a block's 64 bytes at once as bit masks (FindLineEnds), move the line
// together within its part and note its span, at its final offset, and its
// line end. A part's lines then stand together from its own start; the gap
// that the CR LF pairs before it left is closed by one move of the part once
// the parts before it are in their place (which may overlap its bytes), while
// the parts after it still fill (a file with LF alone has no gaps). Noting
// the ends by a search for any of the three line-end bytes (LineEnds::Feed,
// the reference) cost twice the split itself.
#include "source/InPlaceSplit.h"

#include <algorithm>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <span>

#include "library/SideBySide.h"
#include "source/LineSplitter.h"

namespace quill {
namespace {

constexpr std::size_t kBlock = 64;
// Below this a part costs more to start than it saves.
constexpr std::size_t kPartBytes = std::size_t{1} << 20;

// The line ends of the block at `data`, as masks: every CR, LF and NUL but the
// LF of a CR LF ends a line. `afterCr` tells whether the byte before the
// block is a CR, and becomes whether the block's last one is.
struct BlockEnds {
  LineEndMasks masks;
  std::uint64_t pairedLineFeeds = 0;
  std::uint64_t ends = 0;
};

BlockEnds EndsOfBlock(const char* data, std::size_t count, std::uint64_t& afterCr) {
  BlockEnds block;
  block.masks = FindLineEnds(data, count);
  block.pairedLineFeeds = block.masks.lineFeeds & ((block.masks.carriageReturns << 1) | afterCr);
  afterCr = block.masks.carriageReturns >> 63;
  block.ends = (block.masks.carriageReturns | block.masks.lineFeeds | block.masks.nuls) &
               ~block.pairedLineFeeds;
  return block;
}

// Where the first line that starts at or after `at` starts: `size` when none
// does. The bytes before a line start end where they end whatever follows,
// so a part that begins at one is cut as the whole would cut it.
std::size_t LineStartAtOrAfter(const char* data, std::size_t size, std::size_t at) {
  if (at == 0 || at >= size) return std::min(at, size);
  const char before = data[at - 1];
  if (before == '\n' || before == '\0') return at;
  if (before == '\r') return data[at] == '\n' ? at + 1 : at;
  std::uint64_t afterCr = 0;
  for (std::size_t block = at; block < size; block += kBlock) {
    const BlockEnds found = EndsOfBlock(data + block, std::min(kBlock, size - block), afterCr);
    if (found.ends == 0) continue;
    const std::size_t end = block + static_cast<std::size_t>(std::countr_zero(found.ends));
    if (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') return end + 2;
    return end + 1;
  }
  return size;
}

// One part of the bytes, from one line start to the next.
struct Part {
  std::size_t begin = 0;
  std::size_t end = 0;
  // Its line ends of each kind, the LF of a CR LF counted apart.
  std::size_t carriageReturns = 0;
  std::size_t lineFeeds = 0;
  std::size_t nuls = 0;
  std::size_t pairs = 0;
  // The index of its first line and the offset it goes to.
  std::size_t firstLine = 0;
  std::size_t firstOffset = 0;
  // Its lines of LineSpan::kLongLength bytes or more, by line index.
  std::vector<std::pair<std::size_t, LongLine>> longLines;

  std::size_t LineEndCount() const { return carriageReturns + lineFeeds + nuls - pairs; }
  std::size_t KeptBytes() const { return end - begin - LineEndCount() - pairs; }
};

// The byte at `at` into the part's tally; `at` - 1, when there is such a byte,
// tells whether an LF is a CR LF's.
void CountByte(const char* data, std::size_t at, Part& part) {
  const char byte = data[at];
  part.carriageReturns += byte == '\r' ? 1 : 0;
  part.nuls += byte == '\0' ? 1 : 0;
  if (byte != '\n') return;
  ++part.lineFeeds;
  part.pairs += at > 0 && data[at - 1] == '\r' ? 1 : 0;
}

#if defined(__SSE2__)
// The bytes of each kind in `acc`, whose byte lanes count up to 255 each.
std::size_t LaneSum(__m128i acc) {
  const __m128i sums = _mm_sad_epu8(acc, _mm_setzero_si128());
  return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}
#endif

// Counting needs no positions: each kind of byte is counted 16 at a time in
// byte-wide counters, a CR LF by the LF whose byte before is a CR (the byte
// before a part is read but belongs to the part before, which no one writes
// while the parts count).
void CountPart(const char* data, Part& part) {
  std::size_t at = part.begin;
  if (at == 0 && at < part.end) CountByte(data, at++, part);
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  while (part.end - at >= 16) {
    __m128i carriageReturns = nul;
    __m128i lineFeeds = nul;
    __m128i nuls = nul;
    __m128i pairs = nul;
    for (int round = 0; round < 255 && part.end - at >= 16; ++round, at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at - 1));
      const __m128i isLineFeed = _mm_cmpeq_epi8(bytes, lf);
      carriageReturns = _mm_sub_epi8(carriageReturns, _mm_cmpeq_epi8(bytes, cr));
      lineFeeds = _mm_sub_epi8(lineFeeds, isLineFeed);
      nuls = _mm_sub_epi8(nuls, _mm_cmpeq_epi8(bytes, nul));
      pairs = _mm_sub_epi8(pairs, _mm_and_si128(isLineFeed, _mm_cmpeq_epi8(before, cr)));
    }
    part.carriageReturns += LaneSum(carriageReturns);
    part.lineFeeds += LaneSum(lineFeeds);
    part.nuls += LaneSum(nuls);
    part.pairs += LaneSum(pairs);
  }
#endif
  for (; at < part.end; ++at) CountByte(data, at, part);
}

// Where the lines of one part go: their bytes together from the part's own
// start, so that nothing outside the part is written while other parts read;
// their spans and ends at their final offsets and indexes.
class PartFiller {
 public:
  PartFiller(char* data, Part& part, std::size_t lineCount, LineSpan* spans, LineEnd* ends)
      : data_(data),
        part_(part),
        lineCount_(lineCount),
        spans_(spans),
        ends_(ends),
        written_(part.begin),
        offset_(part.firstOffset),
        index_(part.firstLine) {}

  // Its bytes are at or after where it goes and nothing past its end is
  // written, so the bytes still to be read stay as they were.
  void Take(std::size_t from, std::size_t length, LineEnd end) {
    if (written_ != from) std::memmove(data_ + written_, data_ + from, length);
    if (length < LineSpan::kLongLength) {
      spans_[index_] = LineSpan(offset_, length);
    } else {
      part_.longLines.emplace_back(index_, LongLine{offset_, length});
    }
    if (ends_ != nullptr) ends_[index_] = end;
    written_ += length;
    offset_ += length;
    if (++index_ == lineCount_) return;
    data_[written_++] = '\r';
    ++offset_;
  }

 private:
  char* data_;
  Part& part_;
  std::size_t lineCount_;
  LineSpan* spans_;
  LineEnd* ends_;
  std::size_t written_;
  std::size_t offset_;
  std::size_t index_;
};

void FillPart(char* data, std::size_t size, Part& part, std::size_t lineCount, LineSpan* spans,
              LineEnd* ends) {
  PartFiller lines(data, part, lineCount, spans, ends);
  std::size_t lineStart = part.begin;
  std::uint64_t afterCr = 0;
  for (std::size_t block = part.begin; block < part.end; block += kBlock) {
    for (std::uint64_t found =
             EndsOfBlock(data + block, std::min(kBlock, part.end - block), afterCr).ends;
         found != 0; found &= found - 1) {
      const std::size_t end = block + static_cast<std::size_t>(std::countr_zero(found));
      std::size_t next = end + 1;
      LineEnd kind = LineEnd::Cr;
      if (data[end] == '\n') {
        kind = LineEnd::Lf;
      } else if (data[end] == '\0') {
        kind = LineEnd::Nul;
      } else if (next < part.end && data[next] == '\n') {
        // A part ends at a line start, so a CR at its end has no LF after it:
        // the next part's bytes, which another thread writes, are not read.
        kind = LineEnd::CrLf;
        ++next;
      }
      lines.Take(lineStart, end - lineStart, kind);
      lineStart = next;
    }
  }
  // Bytes after the file's last end are one more line.
  if (part.end == size && lineStart < size) lines.Take(lineStart, size - lineStart, LineEnd::None);
}

// How many parts, from the first on, have their lines in their final place,
// for a part that waits to move its own there.
class PartsInPlace {
 public:
  void WaitFor(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    ready_.wait(lock, [this, count] { return inPlace_ >= count; });
  }
  void Note(std::size_t count) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      inPlace_ = count;
    }
    ready_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ready_;
  std::size_t inPlace_ = 0;
};

// Splits `parts` at line starts near even shares of the bytes.
std::vector<Part> CutIntoParts(const std::string& bytes, std::size_t parts) {
  std::vector<Part> cut(std::max<std::size_t>(parts, 1));
  std::size_t begin = 0;
  for (std::size_t part = 0; part < cut.size(); ++part) {
    const std::size_t share = bytes.size() / cut.size() * (part + 1);
    const std::size_t end = part + 1 == cut.size() ? bytes.size()
                                                   : LineStartAtOrAfter(bytes.data(), bytes.size(),
                                                                        std::max(begin, share));
    cut[part].begin = begin;
    cut[part].end = end;
    begin = end;
  }
  return cut;
}

}  // namespace

SplitLines SplitInPlaceInParts(std::string& bytes, LineEnds* ends, std::size_t parts) {
  std::vector<Part> cut = CutIntoParts(bytes, parts);
  char* const data = bytes.data();
  const std::size_t size = bytes.size();
  RunInParts(cut.size(), cut.size(),
             [&](std::size_t part, std::size_t, std::size_t) { CountPart(data, cut[part]); });

  std::size_t lineCount = 0;
  std::size_t offset = 0;
  std::size_t crLfs = 0;
  std::size_t lfs = 0;
  std::size_t crs = 0;
  for (Part& part : cut) {
    part.firstLine = lineCount;
    part.firstOffset = offset;
    lineCount += part.LineEndCount();
    offset += part.KeptBytes() + part.LineEndCount();
    crLfs += part.pairs;
    lfs += part.lineFeeds - part.pairs;
    crs += part.carriageReturns - part.pairs;
  }
  // Bytes after the last end are one more line; so is an empty file.
  const bool openLast = size == 0 || !IsLineEndByte(bytes.back());
  if (openLast) ++lineCount;
  // One CR between two lines, none after the last.
  const std::size_t keptSize = offset + (openLast ? 1 : 0) - 1;

  SplitLines lines;
  // A little room beyond the lines, for the blocks that ">>" and insert put
  // in: a store of millions of spans that had to grow for them would, while
  // it moves, be there twice.
  lines.spans.reserve(lineCount + lineCount / 64 + 64);
  lines.spans.resize(lineCount);
  LineEnd* const endSlots = ends != nullptr ? ends->Fill(lineCount).data() : nullptr;
  if (size == 0) {
    lines.spans[0] = LineSpan(0, 0);
    if (endSlots != nullptr) endSlots[0] = LineEnd::None;
  }
  // A part's place may overlap the bytes of the parts before it: it moves
  // its lines there once those are read and in their own place, while the
  // parts after it may still be filling.
  PartsInPlace inPlace;
  RunInParts(cut.size(), cut.size(), [&](std::size_t index, std::size_t, std::size_t) {
    Part& part = cut[index];
    FillPart(data, size, part, lineCount, lines.spans.data(), endSlots);
    // The part that holds the last line wrote no CR after it.
    const std::size_t end =
        std::min(index + 1 == cut.size() ? keptSize : cut[index + 1].firstOffset, keptSize);
    inPlace.WaitFor(index);
    if (part.begin != part.firstOffset && end > part.firstOffset) {
      std::memmove(data + part.firstOffset, data + part.begin, end - part.firstOffset);
    }
    inPlace.Note(index + 1);
  });
  if (ends != nullptr) ends->FinishFill(crLfs, lfs, crs);
  for (const Part& part : cut) {
    for (const auto& [index, longLine] : part.longLines) {
      lines.longLines.push_back(longLine);
      lines.spans[index] = LineSpan::Long(lines.longLines.size() - 1);
    }
  }
  bytes.resize(keptSize);
  return lines;
}

SplitLines SplitInPlace(std::string& bytes, LineEnds* ends) {
  return SplitInPlaceInParts(bytes, ends, PartsFor(bytes.size(), kPartBytes));
}

}  // namespace quill
