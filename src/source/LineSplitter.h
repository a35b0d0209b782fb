#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

inline bool IsLineEndByte(char c) {
  return c == '\r' || c == '\n' || c == '\0';
}

// Where in a block of 64 bytes the line ends lie: one bit per byte.
struct LineEndMasks {
  std::uint64_t carriageReturns = 0;
  std::uint64_t lineFeeds = 0;
  std::uint64_t nuls = 0;
};

// The masks of the up to 64 bytes at `data`. Lines average a couple of dozen
// bytes, so masks for a whole block are cheaper than a search that starts
// afresh at every line.
inline LineEndMasks FindLineEnds(const char* data, std::size_t count) {
  if (count < 64) {
    char block[64];
    std::memset(block, 'x', sizeof block);
    std::memcpy(block, data, count);
    return FindLineEnds(block, 64);
  }
  LineEndMasks masks;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  const auto bits = [](__m128i equal, int part) {
    return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(equal)))
           << (16 * part);
  };
  for (int part = 0; part < 4; ++part) {
    const __m128i bytes =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + std::ptrdiff_t{16} * part));
    masks.carriageReturns |= bits(_mm_cmpeq_epi8(bytes, cr), part);
    masks.lineFeeds |= bits(_mm_cmpeq_epi8(bytes, lf), part);
    masks.nuls |= bits(_mm_cmpeq_epi8(bytes, nul), part);
  }
#else
  for (std::size_t i = 0; i < 64; ++i) {
    masks.carriageReturns |= static_cast<std::uint64_t>(data[i] == '\r') << i;
    masks.lineFeeds |= static_cast<std::uint64_t>(data[i] == '\n') << i;
    masks.nuls |= static_cast<std::uint64_t>(data[i] == '\0') << i;
  }
#endif
  return masks;
}

// How many bytes from the start of each line handed out may be read, whatever
// the line's length (past its end they hold anything), provided that each
// chunk fed to the splitter may be read that far past its end too. It lets a
// consumer test a line's first bytes without a branch on its length.
inline constexpr std::size_t kLineSlack = 32;

// Cuts a byte stream into lines as it arrives, by the reading rules of
// LoadSource: CR LF, LF, a lone CR and NUL each end a line, the end of the
// input ends the last one, and there is always at least one line. Each line
// goes to `onLine(std::string_view line)` as soon as it is complete, which
// returns false to stop the split (the rest is then ignored). The view is
// valid only during the call; a line is copied only when it straddles two
// chunks. A CR LF may straddle two chunks too; the LF is then swallowed at the
// start of the next one.
template <typename OnLine>
class LineSplitter {
 public:
  explicit LineSplitter(OnLine onLine) : onLine_(std::move(onLine)) {}

  // False once a line was refused; later input is then ignored.
  bool Feed(std::string_view bytes) {
    if (stopped_) return false;
    const char* const data = bytes.data();
    const std::size_t size = bytes.size();
    std::size_t lineStart = 0;
    if (swallowLineFeed_ && size != 0) {
      if (data[0] == '\n') lineStart = 1;
      swallowLineFeed_ = false;
    }
    // Whether the byte before the block is a CR, whose LF then ends no line.
    std::uint64_t carry = 0;
    for (std::size_t block = lineStart; block < size; block += 64) {
      const LineEndMasks masks =
          FindLineEnds(data + block, std::min<std::size_t>(64, size - block));
      const std::uint64_t pairedLineFeeds =
          masks.lineFeeds & ((masks.carriageReturns << 1) | carry);
      carry = masks.carriageReturns >> 63;
      std::uint64_t ends =
          (masks.carriageReturns | masks.lineFeeds | masks.nuls) & ~pairedLineFeeds;
      for (; ends != 0; ends &= ends - 1) {
        const std::size_t end = block + static_cast<std::size_t>(std::countr_zero(ends));
        if (!EndLine(std::string_view(data + lineStart, end - lineStart))) return false;
        lineStart = end + 1;
        if (data[end] != '\r') continue;
        if (lineStart == size) {
          swallowLineFeed_ = true;
        } else if (data[lineStart] == '\n') {
          ++lineStart;
        }
      }
    }
    if (lineStart < size) pending_.append(data + lineStart, size - lineStart);
    return true;
  }

  // The end of the input ends the last line. Input that stops right after a
  // line end has no further line, but there is always at least one line.
  void Finish() {
    if (stopped_) return;
    if (!pending_.empty() || lineCount_ == 0) {
      ++lineCount_;
      stopped_ = !PassPending();
    }
    pending_.clear();
  }

  // Lines handed out so far.
  std::size_t LineCount() const { return lineCount_; }

 private:
  bool EndLine(std::string_view tail) {
    ++lineCount_;
    if (pending_.empty()) {
      stopped_ = !onLine_(tail);
      return !stopped_;
    }
    pending_.append(tail);
    stopped_ = !PassPending();
    pending_.clear();
    return !stopped_;
  }

  // The line gathered from two chunks or more, with the slack behind it.
  bool PassPending() {
    const std::size_t length = pending_.size();
    pending_.append(kLineSlack, '\0');
    return onLine_(std::string_view(pending_.data(), length));
  }

  OnLine onLine_;
  std::string pending_;
  std::size_t lineCount_ = 0;
  bool swallowLineFeed_ = false;
  bool stopped_ = false;
};

}  // namespace quill
