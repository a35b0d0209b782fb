#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/MappedBytes.h"

namespace quill {

// The one bound on what the program reads from any one file. A file that
// reports more is refused before a byte is read; one that turns out longer
// than it reported (it grows while it is read) counts as a read error, so that
// nothing the program reads can fill memory.
inline constexpr std::uint64_t kMaxInputBytes = std::uint64_t{1} << 32;

enum class ReadStatus {
  Complete,
  // Missing, no access, or a folder.
  CannotOpen,
  // A device, a pipe or a socket: refused before anything is read from it.
  NotAFile,
  // Broke off part way, or was longer than the bound.
  ReadError,
};

struct InputChunks {
  std::size_t chunkSize = std::size_t{1} << 16;
  // Zeroed bytes behind each chunk's end, for a reader that looks a little
  // past the bytes it was given.
  std::size_t slack = 0;
};

// The one reader of input files. Opens `path` without waiting (a pipe that no
// one writes to cannot block it), refuses anything but a regular file, hands
// the size the file reports to `onSize` and then its bytes, in order, to
// `onChunk`. `onChunk` returns false to stop early, which still counts as
// Complete. On ReadError the chunks handed out so far are all the file gave.
// Before anything is read, an interrupted rewrite of the file is finished, or
// its incomplete recovery file removed (FinishInterruptedRewrite).
ReadStatus ReadInput(FileSystem& files, const std::string& path, const InputChunks& chunks,
                     const std::function<void(std::uint64_t)>& onSize,
                     const std::function<bool(std::string_view)>& onChunk);

// Reads the whole file into `content` through ReadInput. On a read error
// `content` holds the bytes read before it; it is empty when the file could
// not be opened or is no regular file.
ReadStatus ReadWholeFile(FileSystem& files, const std::string& path, std::string& content);
// The same for a reader that watches the read: `onOpen` runs once the file is
// open (a regular file within the bound), before a byte is read; `onBytes`
// sees the bytes in file order, in pieces, as they arrive. A large file is
// read in parts side by side (PartedRead.h), with the same results.
ReadStatus ReadWholeFile(FileSystem& files, const std::string& path, std::string& content,
                         const std::function<void()>& onOpen,
                         const std::function<void(std::string_view)>& onBytes);

// How ReadWholeInput holds a file's bytes.
enum class InputHold {
  // In memory of their own: for every file the program may write back. The
  // crash-safe rewrite in place writes the very file that a mapping would
  // show, so a mapping of it would change under its reader.
  Copy,
  // Mapped read-only from the file where the file layer can, for a reader
  // that only reads the file: no copy into fresh memory. Read as by Copy
  // where it cannot.
  MappedForReading,
};

// The bytes of a whole input file and what keeps them.
struct InputBytes {
  std::string_view bytes;
  // Holds `bytes` (a string of its own, or the mapping), for a view of them
  // that must outlive this object.
  std::shared_ptr<const void> owner;
  // The mapping, when the bytes are mapped.
  std::shared_ptr<const MappedBytes> mapping;

  // False once another writer cut a mapped file short while it was read (its
  // bytes from there on read as zeros): a reader must then not trust or show
  // what it read, as for a read that broke off.
  bool StillWhole() const { return !mapping || !mapping->WasCut(); }
};

// Reads the whole file as ReadWholeFile does, held as `hold` says. On a read
// error `input` holds the bytes read before it.
ReadStatus ReadWholeInput(FileSystem& files, const std::string& path, InputHold hold,
                          InputBytes& input);

// The same readers without that first step, for the safe write's own reads of
// a file it is rewriting and of its recovery file.
ReadStatus ReadInputAsItIs(FileSystem& files, const std::string& path, const InputChunks& chunks,
                           const std::function<void(std::uint64_t)>& onSize,
                           const std::function<bool(std::string_view)>& onChunk);
ReadStatus ReadFileAsItIs(FileSystem& files, const std::string& path, std::string& content);

// The message for a path that names no regular file.
std::string NotAFileText(std::string_view fileName);

}  // namespace quill
