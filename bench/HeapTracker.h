#pragma once

#include <cstddef>

namespace quill::bench {

// Measures how much one stretch of code adds to the heap at its highest.
//
// A benchmark that links HeapTracker.cpp has the global operator new and
// delete replaced. While a HeapPeak exists, every block allocated adds, and
// every block freed subtracts, the size malloc really set aside for it
// (malloc_usable_size) plus its 8-byte chunk header, so that the small blocks
// of millions of short strings weigh what they cost. The peak is the highest
// running total: the measured difference between the heap at its fullest and
// the heap at the start (blocks freed that existed before count against it).
// Outside a HeapPeak the replaced functions only test a flag, so timed runs
// stay undisturbed. One HeapPeak at a time, on one thread.
class HeapPeak {
 public:
  HeapPeak();
  ~HeapPeak();
  HeapPeak(const HeapPeak&) = delete;
  HeapPeak& operator=(const HeapPeak&) = delete;

  // The highest total since construction, 0 when the heap only shrank.
  std::size_t BytesAdded() const;
};

}  // namespace quill::bench
