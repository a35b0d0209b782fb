// WordMatcher::Find, the search that runs on every keystroke over all the
// code of a library (83 MB at the format's limit, to be done within one frame
// of a 60 Hz screen). It tests thirty-two positions at once for the word's first
// byte and one further in, folded as the letters fold, and tries the whole word only where
// both fit; FindPlain, position by position, is its reference in the tests.
#include <bit>
#include <cstdint>

#include "library/WordMatcher.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill {

#if defined(__SSE2__)

namespace {

constexpr std::size_t kBlock = 16;
constexpr unsigned char kUtf8UmlautLead = 0xC3;

__m128i Splat(unsigned char byte) {
  return _mm_set1_epi8(static_cast<char>(byte));
}

__m128i Load(std::string_view text, std::size_t at) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
}

}  // namespace

bool WordMatcher::Find(std::string_view text, std::size_t from, WordMatch& match) const {
  if (units_.empty()) return false;
  const Unit& first = units_.front();
  const bool firstIsUmlaut = first.IsUmlaut();
  const bool firstFolds = first.kind == Unit::Kind::Letter || first.kind == Unit::Kind::Umlaut;
  const __m128i firstFold = Splat(firstFolds ? 0x20 : 0);
  const __m128i firstValue = Splat(first.value);
  const __m128i umlautLead = Splat(kUtf8UmlautLead);
  // A second byte to test, as far into the word as fixed offsets reach (up
  // to the first umlaut, whose length varies): the farther apart the two,
  // the fewer places pass both.
  std::size_t probe = 0;
  while (probe + 1 < units_.size() && !units_[probe].IsUmlaut() && !units_[probe + 1].IsUmlaut()) {
    ++probe;
  }
  const bool useSecond = probe > 0;
  const Unit& second = units_[probe];
  const __m128i secondFold = Splat(second.kind == Unit::Kind::Letter ? 0x20 : 0);
  const __m128i secondValue = Splat(second.value);

  const auto hitsAt = [&](std::size_t at) {
    const __m128i block = Load(text, at);
    __m128i hits = _mm_cmpeq_epi8(_mm_or_si128(block, firstFold), firstValue);
    if (firstIsUmlaut) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, umlautLead));
    if (useSecond) {
      const __m128i next = Load(text, at + probe);
      hits = _mm_and_si128(hits, _mm_cmpeq_epi8(_mm_or_si128(next, secondFold), secondValue));
    }
    return static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
  };

  // Two blocks a turn: one test and branch for 32 positions.
  std::size_t at = from;
  for (; at + 2 * kBlock + probe <= text.size(); at += 2 * kBlock) {
    auto bits = hitsAt(at) | (hitsAt(at + kBlock) << kBlock);
    while (bits != 0) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(bits));
      if (const std::size_t length = MatchLengthAt(text, candidate); length != 0) {
        match = {candidate, length};
        return true;
      }
      bits &= bits - 1;
    }
  }
  if (at + kBlock + probe <= text.size()) {
    for (auto bits = hitsAt(at); bits != 0; bits &= bits - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(bits));
      if (const std::size_t length = MatchLengthAt(text, candidate); length != 0) {
        match = {candidate, length};
        return true;
      }
    }
    at += kBlock;
  }
  return FindPlain(text, at, match);
}

#else

bool WordMatcher::Find(std::string_view text, std::size_t from, WordMatch& match) const {
  return FindPlain(text, from, match);
}

#endif

}  // namespace quill
