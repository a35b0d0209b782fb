#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

#include "platform/SideBySideThreads.h"

namespace quill {

// How many parts `count` items make with at least `perPart` items in each
// (fewer cores, fewer parts); 1 when they are few.
inline std::size_t PartsFor(std::size_t count, std::size_t perPart) {
  return std::min<std::size_t>(ThreadsSideBySide(), count / perPart + 1);
}

// Runs work(part, begin, end) for `parts` even parts of [0, count) side by
// side, the calling thread doing the first, and returns once all are done.
template <typename Work>
void RunInParts(std::size_t count, std::size_t parts, Work&& work) {
  if (parts <= 1) {
    work(std::size_t{0}, std::size_t{0}, count);
    return;
  }
  const std::size_t step = (count + parts - 1) / parts;
  std::vector<std::thread> workers;
  workers.reserve(parts - 1);
  for (std::size_t part = 1; part < parts; ++part) {
    const std::size_t begin = std::min(count, part * step);
    const std::size_t end = std::min(count, begin + step);
    workers.emplace_back([&work, part, begin, end] { work(part, begin, end); });
  }
  work(std::size_t{0}, std::size_t{0}, std::min(count, step));
  for (std::thread& worker : workers) worker.join();
}

}  // namespace quill
