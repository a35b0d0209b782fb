#include "platform/PartedRead.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/SideBySideThreads.h"

namespace quill {
namespace {

// Below this a file is read by one thread: starting threads costs more than
// they would gain.
constexpr std::uint64_t kPartedFrom = std::uint64_t{8} << 20;
// Each part at least this large, and a whole number of this unit, so that no
// two threads fault in the same page.
constexpr std::uint64_t kLeastPart = std::uint64_t{4} << 20;
constexpr std::uint64_t kPartUnit = std::uint64_t{1} << 16;
// What one ReadAt asks for at most (Windows reads less than 4 GiB a call).
constexpr std::uint64_t kMostPerCall = std::uint64_t{1} << 30;

// What one part's thread read of it.
struct PartRead {
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  // Bytes read from `begin` on.
  std::uint64_t got = 0;
  bool failed = false;
  FileFailure failure;

  bool IsWhole() const { return !failed && got == end - begin; }
};

void ReadPart(FileSystem& files, FileHandle file, char* out, PartRead& part) {
  while (part.begin + part.got < part.end) {
    const std::uint64_t at = part.begin + part.got;
    const std::int64_t n =
        files.ReadAt(file, out + at, std::min(part.end - at, kMostPerCall), at, part.failure);
    if (n < 0) {
      part.failed = true;
      return;
    }
    if (n == 0) return;
    part.got += static_cast<std::uint64_t>(n);
  }
}

}  // namespace

ReadParts PartsForRead(std::uint64_t size) {
  if (size < kPartedFrom) return {1, size};
  const auto count =
      static_cast<std::size_t>(std::min<std::uint64_t>(ThreadsSideBySide(), size / kLeastPart));
  if (count <= 1) return {1, size};
  const std::uint64_t even = (size + count - 1) / count;
  return {count, (even + kPartUnit - 1) / kPartUnit * kPartUnit};
}

ReadStatus ReadInParts(FileSystem& files, FileHandle file, std::uint64_t size,
                       const ReadParts& parts, char* out, std::size_t& got,
                       const std::function<void(std::string_view)>& onPart) {
  const std::size_t count = std::max<std::size_t>(1, parts.count);
  const std::uint64_t step = count == 1 ? size : parts.partBytes;
  std::vector<PartRead> reads(count);
  for (std::size_t k = 0; k < count; ++k) {
    reads[k].begin = std::min(size, k * step);
    reads[k].end = k + 1 == count ? size : std::min(size, (k + 1) * step);
  }
  std::vector<std::thread> workers(count);
  for (std::size_t k = 1; k < count; ++k) {
    try {
      workers[k] =
          std::thread([&files, file, out, &part = reads[k]] { ReadPart(files, file, out, part); });
    } catch (const std::system_error&) {
      // No thread to be had: the calling thread reads this part after its own.
    }
  }
  ReadPart(files, file, out, reads[0]);

  // Parts in file order: the bytes from the start up to the first part that
  // is not whole are what the file gave.
  got = 0;
  bool ended = false;
  const PartRead* broken = nullptr;
  bool wentOn = false;
  for (std::size_t k = 0; k < count; ++k) {
    if (workers[k].joinable()) {
      workers[k].join();
    } else if (k > 0) {
      ReadPart(files, file, out, reads[k]);
    }
    const PartRead& part = reads[k];
    if (ended) {
      wentOn = wentOn || part.got > 0;
      continue;
    }
    if (onPart && part.got > 0) onPart(std::string_view(out + part.begin, part.got));
    got = static_cast<std::size_t>(part.begin + part.got);
    if (!part.IsWhole()) {
      ended = true;
      if (part.failed) broken = &part;
    }
  }
  if (broken != nullptr) {
    if (broken->failure.problem != FileProblem::None) files.NoteFailure(broken->failure);
    return ReadStatus::ReadError;
  }
  if (wentOn) {
    files.NoteFailure({FileProblem::ChangedWhileRead, 0});
    return ReadStatus::ReadError;
  }
  // One byte more, where the file should end: a file that goes on beyond it
  // grew while it was read, as the plain read finds by reading to the end.
  char beyond = 0;
  FileFailure failure;
  const std::int64_t more = files.ReadAt(file, &beyond, 1, got, failure);
  if (more < 0) {
    if (failure.problem != FileProblem::None) files.NoteFailure(failure);
    return ReadStatus::ReadError;
  }
  if (more > 0) {
    files.NoteFailure({FileProblem::ChangedWhileRead, 0});
    return ReadStatus::ReadError;
  }
  return ReadStatus::Complete;
}

}  // namespace quill
