#pragma once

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

namespace detail {

// Eight bytes at a time: the high bit of each byte of the result that equals
// CR, LF or NUL is set, and no bit below the first such byte. (The classic
// zero-byte test flags false positives only above a true zero byte.)
inline std::uint64_t LineEndBits(std::uint64_t word) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  const auto zeroBytes = [](std::uint64_t x) { return (x - kOnes) & ~x & kHighs; };
  return zeroBytes(word) | zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
}

}  // namespace detail

// The first CR, LF or NUL at or after `from`; bytes.size() when there is none.
// Lines average a couple of dozen bytes, so the search runs sixteen bytes a
// step where the processor has the vector unit for it, eight otherwise.
inline std::size_t FindLineEnd(std::string_view bytes, std::size_t from) {
  const char* const data = bytes.data();
  const std::size_t size = bytes.size();
  std::size_t i = from;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i nul = _mm_setzero_si128();
  for (; i + 16 <= size; i += 16) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
    const __m128i ends =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(block, cr), _mm_cmpeq_epi8(block, lf)),
                     _mm_cmpeq_epi8(block, nul));
    if (const int mask = _mm_movemask_epi8(ends); mask != 0) {
      return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    for (; i + sizeof(std::uint64_t) <= size; i += sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, data + i, sizeof word);
      if (const std::uint64_t bits = detail::LineEndBits(word); bits != 0) {
        return i + static_cast<std::size_t>(std::countr_zero(bits)) / 8;
      }
    }
  }
  for (; i < size; ++i) {
    if (IsLineEndByte(data[i])) return i;
  }
  return size;
}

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
    std::size_t at = 0;
    if (swallowLineFeed_ && !bytes.empty()) {
      if (bytes.front() == '\n') at = 1;
      swallowLineFeed_ = false;
    }
    const std::size_t size = bytes.size();
    while (at < size) {
      const std::size_t end = FindLineEnd(bytes, at);
      if (end == size) {
        pending_.append(bytes.substr(at));
        break;
      }
      if (!EndLine(bytes.substr(at, end - at))) return false;
      at = end + 1;
      if (bytes[end] != '\r') continue;
      if (at == size) {
        swallowLineFeed_ = true;
      } else if (bytes[at] == '\n') {
        ++at;
      }
    }
    return true;
  }

  // The end of the input ends the last line. Input that stops right after a
  // line end has no further line, but there is always at least one line.
  void Finish() {
    if (stopped_) return;
    if (!pending_.empty() || lineCount_ == 0) {
      ++lineCount_;
      stopped_ = !onLine_(std::string_view(pending_));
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
    stopped_ = !onLine_(std::string_view(pending_));
    pending_.clear();
    return !stopped_;
  }

  OnLine onLine_;
  std::string pending_;
  std::size_t lineCount_ = 0;
  bool swallowLineFeed_ = false;
  bool stopped_ = false;
};

}  // namespace quill
