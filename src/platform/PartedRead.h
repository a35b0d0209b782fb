#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/InputReader.h"

namespace quill {

// A whole file read into fresh memory costs more in the first touch of every
// page (the kernel's fault and zeroing) than in the copy itself, and both
// are done by the thread that reads. A large file is therefore read in parts
// side by side, one thread per part, each reading its part at its offset
// into its own part of the memory. Small files are read as before, from
// start to end (ReadInput), which stays the reference of the tests.

// How a file is cut into parts: `count` parts of `partBytes` each, the last
// one taking the rest. One part is the plain read.
struct ReadParts {
  std::size_t count = 1;
  std::uint64_t partBytes = 0;
};

// The parts for a file of `size` bytes: one below some megabytes, else as
// many as there are cores (at most eight), each a whole number of 64 KiB.
ReadParts PartsForRead(std::uint64_t size);

// Reads bytes [0, size) of the open `file` into `out`, which has room for
// `size` bytes, in `parts`, and hands the bytes read to `onPart` (when set)
// on the calling thread, in file order, a part once it is whole. `got` is
// the number of bytes read from the start on, all in `out`. The file stays
// open. Gives what the plain read gives for the same file:
// - ReadError, with the reason noted on `files`, when a read fails; `got`
//   then counts the bytes before the failure;
// - ReadError with ChangedWhileRead when the file holds more than `size`
//   bytes, or when it ended before one part and went on in a later one;
// - Complete otherwise, also when the file ended before `size` (it was cut
//   before the read reached there), with `got` where it ended.
ReadStatus ReadInParts(FileSystem& files, FileHandle file, std::uint64_t size,
                       const ReadParts& parts, char* out, std::size_t& got,
                       const std::function<void(std::string_view)>& onPart);

}  // namespace quill
