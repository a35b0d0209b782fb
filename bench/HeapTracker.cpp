/*
 * Replaces the global operator new and delete so that a HeapPeak can measure how far the heap
 * grows during its lifetime. The replaced forms of new end in Allocate or AllocateAligned, those
 * of delete in Release, and these adjust one running total and its maximum while tracking is on.
 * The counters are shared by the whole program and restarted by the HeapPeak constructor, so
 * overlapping objects would disturb each other.
 */
#include "HeapTracker.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace quill::bench {
namespace {

constexpr std::int64_t kChunkHeader = sizeof(std::size_t);

std::atomic<bool> tracking{false};
// Not atomic: while tracking is on, only one thread may allocate or free.
std::int64_t total = 0;
std::int64_t highest = 0;

// Asks malloc for the block's usable size, so Count and Uncount get the same figure without a
// stored size: 24 usable bytes weigh 32 with an 8-byte header.
std::int64_t Weight(void* block) {
  return static_cast<std::int64_t>(malloc_usable_size(block)) + kChunkHeader;
}

void Count(void* block) {
  if (!tracking.load(std::memory_order_relaxed)) return;
  total += Weight(block);
  highest = std::max(highest, total);
}

// Blocks from before tracking are subtracted too, so total can go negative; highest never falls
// below 0.
void Uncount(void* block) {
  if (!tracking.load(std::memory_order_relaxed)) return;
  total -= Weight(block);
}

void* Allocate(std::size_t size) {
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  Count(block);
  return block;
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
  const auto align = static_cast<std::size_t>(alignment);
  // The size is rounded up to a multiple of the alignment: 100 bytes at 64 give 163 / 64 * 64 =
  // 128.
  void* block =
      std::aligned_alloc(align, (std::max<std::size_t>(size, 1) + align - 1) / align * align);
  if (block == nullptr) throw std::bad_alloc();
  Count(block);
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  // Must precede free, since the weight is read from the live block.
  Uncount(block);
  std::free(block);
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

HeapPeak::HeapPeak() {
  total = 0;
  highest = 0;
  tracking.store(true, std::memory_order_relaxed);
}

HeapPeak::~HeapPeak() {
  tracking.store(false, std::memory_order_relaxed);
}

std::size_t HeapPeak::BytesAdded() const {
  return static_cast<std::size_t>(highest);
}

}  // namespace quill::bench

// The replaceable allocation functions of the whole program.
void* operator new(std::size_t size) {
  return quill::bench::Allocate(size);
}
void* operator new[](std::size_t size) {
  return quill::bench::Allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
  return quill::bench::AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return quill::bench::AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return quill::bench::AllocateOrNull(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return quill::bench::AllocateOrNull(size);
}
void operator delete(void* block) noexcept {
  quill::bench::Release(block);
}
void operator delete[](void* block) noexcept {
  quill::bench::Release(block);
}
void operator delete(void* block, std::size_t) noexcept {
  quill::bench::Release(block);
}
void operator delete[](void* block, std::size_t) noexcept {
  quill::bench::Release(block);
}
void operator delete(void* block, std::align_val_t) noexcept {
  quill::bench::Release(block);
}
void operator delete[](void* block, std::align_val_t) noexcept {
  quill::bench::Release(block);
}
void operator delete(void* block, std::size_t, std::align_val_t) noexcept {
  quill::bench::Release(block);
}
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept {
  quill::bench::Release(block);
}
