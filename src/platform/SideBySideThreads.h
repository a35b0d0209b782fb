#pragma once

#include <algorithm>
#include <thread>

namespace quill {

// Work over a file or a list at the format's limit waits on memory more than
// on one core, and the kernel hands out fresh pages to one thread at a time:
// past this many threads side by side they only wait for each other.
inline constexpr unsigned kMostParts = 8;

// How many threads work side by side at most on this machine: its cores, no
// more than kMostParts, at least 1.
inline unsigned ThreadsSideBySide() {
  // Asked once: the answer reads a file of the system each time.
  static const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return std::min(cores, kMostParts);
}

}  // namespace quill
