#include "platform/posix/MappedFile.h"

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <mutex>
#include <string_view>

#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

namespace quill {
namespace {

// A file mapped for reading raises SIGBUS when another writer truncates it and
// a page beyond the new end is touched. The handler puts zeroed memory where
// the rest of the mapping was, notes the cut and lets the reader go on; the
// reader asks WasCut before it trusts what it read. A fault outside every
// mapping here is no business of ours and ends the program as before.
struct GuardedRange {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
  std::atomic<bool> cut{false};
};

// Enough for every file the program has open for reading at once; a further
// file is read instead of mapped.
constexpr std::size_t kGuardedRanges = 16;
std::array<GuardedRange, kGuardedRanges> guarded;
std::mutex guardedMutex;
std::uintptr_t pageSize = 4096;
struct sigaction previousBusHandler {};

void OnBusError(int signal, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (GuardedRange& range : guarded) {
    const std::uintptr_t begin = range.begin.load(std::memory_order_acquire);
    const std::uintptr_t end = range.end.load(std::memory_order_acquire);
    if (begin == 0 || address < begin || address >= end) continue;
    const std::uintptr_t page = address & ~(pageSize - 1);
    // mmap is a plain system call here, safe within a signal handler.
    void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, PROT_READ,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (zeros != MAP_FAILED) {
      range.cut.store(true, std::memory_order_release);
      errno = savedErrno;
      return;
    }
  }
  if ((previousBusHandler.sa_flags & SA_SIGINFO) != 0 && previousBusHandler.sa_sigaction) {
    previousBusHandler.sa_sigaction(signal, info, context);
  } else if (previousBusHandler.sa_handler != SIG_DFL && previousBusHandler.sa_handler != SIG_IGN &&
             previousBusHandler.sa_handler != nullptr) {
    previousBusHandler.sa_handler(signal);
  } else {
    // The fault repeats when the handler returns and now takes its default
    // course.
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    ::sigemptyset(&fallback.sa_mask);
    ::sigaction(SIGBUS, &fallback, nullptr);
  }
  errno = savedErrno;
}

void InstallBusHandler() {
  static std::once_flag once;
  std::call_once(once, [] {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    ::sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBusHandler);
  });
}

class PosixMappedBytes final : public MappedBytes {
 public:
  PosixMappedBytes(void* base, std::size_t size, std::size_t length, GuardedRange& range)
      : base_(base), size_(size), length_(length), range_(range) {}
  ~PosixMappedBytes() override {
    {
      const std::lock_guard<std::mutex> hold(guardedMutex);
      range_.begin.store(0, std::memory_order_release);
      range_.end.store(0, std::memory_order_release);
      range_.cut.store(false, std::memory_order_release);
    }
    ::munmap(base_, length_);
  }
  PosixMappedBytes(const PosixMappedBytes&) = delete;
  PosixMappedBytes& operator=(const PosixMappedBytes&) = delete;

  std::string_view Bytes() const override { return {static_cast<const char*>(base_), size_}; }
  bool WasCut() const override { return range_.cut.load(std::memory_order_acquire); }

 private:
  void* base_;
  std::size_t size_;
  std::size_t length_;
  GuardedRange& range_;
};

}  // namespace

std::shared_ptr<const MappedBytes> MapFileReadOnly(int fd, std::uint64_t size) {
  if (size == 0 || size > std::numeric_limits<std::size_t>::max() / 2) return nullptr;
  InstallBusHandler();
  const auto bytes = static_cast<std::size_t>(size);
  const std::size_t length = (bytes + pageSize - 1) & ~(pageSize - 1);
  const std::lock_guard<std::mutex> hold(guardedMutex);
  GuardedRange* free = nullptr;
  for (GuardedRange& range : guarded) {
    if (range.begin.load(std::memory_order_relaxed) == 0) {
      free = &range;
      break;
    }
  }
  if (free == nullptr) return nullptr;
  // Every page entered now, in one call: a file in the page cache costs no
  // fault per page then.
  void* base = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
  if (base == MAP_FAILED) return nullptr;
  free->cut.store(false, std::memory_order_relaxed);
  free->end.store(reinterpret_cast<std::uintptr_t>(base) + length, std::memory_order_release);
  free->begin.store(reinterpret_cast<std::uintptr_t>(base), std::memory_order_release);
  return std::make_shared<const PosixMappedBytes>(base, bytes, length, *free);
}

}  // namespace quill
