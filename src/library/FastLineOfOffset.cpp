// LineOfOffset for the line of every code hit of a search, which would
// otherwise read each hit's code up to the hit a second time, byte by byte.
// Sixteen bytes at a time it counts the line feeds and the CRs that no line
// feed follows; LineOfOffsetPlain is its reference in the tests.
#include <algorithm>
#include <cstdint>

#include "library/ProcedureSearch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

std::int32_t LineOfOffset(std::string_view text, std::size_t offset) {
  offset = std::min(offset, text.size());
  std::size_t at = 0;
  std::int32_t breaks = 0;
#if defined(__SSE2__)
  constexpr std::size_t kBlock = 16;
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i one = _mm_set1_epi8(1);
  // The byte after the block is read as well (whether a CR at the block's
  // end is followed by a LF), so the block must end before the text does.
  for (; at + kBlock <= offset && at + kBlock < text.size(); at += kBlock) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
    const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at + 1));
    const __m128i isCr = _mm_cmpeq_epi8(block, cr);
    const __m128i isLf = _mm_cmpeq_epi8(block, lf);
    const __m128i crBeforeLf = _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf));
    const __m128i ends = _mm_or_si128(isLf, _mm_andnot_si128(crBeforeLf, isCr));
    // The sum of the sixteen 0/1 bytes, without a popcount instruction, which
    // the x86-64 baseline lacks.
    const __m128i sums = _mm_sad_epu8(_mm_and_si128(ends, one), _mm_setzero_si128());
    breaks += _mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4);
  }
#endif
  return breaks + LineOfOffsetPlain(text.substr(at), offset - at);
}

}  // namespace quill
