#include "platform/InputReader.h"

#include <memory>
#include <utility>

#include "platform/FreshString.h"
#include "platform/PartedRead.h"
#include "platform/RecoveryFile.h"

namespace quill {
namespace {

// What the file layer could not know from the failed open alone (Windows
// refuses a folder as "access denied") is said by what the name is.
ReadStatus WhyNotOpened(FileSystem& files, const std::string& path) {
  if (path.empty()) {
    files.NoteFailure({FileProblem::NoName, 0});
    return ReadStatus::CannotOpen;
  }
  switch (files.Query(path).kind) {
    case PathKind::Other:
      files.NoteFailure({FileProblem::NotAFile, 0});
      return ReadStatus::NotAFile;
    case PathKind::Folder:
      files.NoteFailure({FileProblem::IsFolder, 0});
      return ReadStatus::CannotOpen;
    case PathKind::Missing:
      files.NoteFailure({FileProblem::Missing, 0});
      return ReadStatus::CannotOpen;
    case PathKind::File:
      break;
  }
  return ReadStatus::CannotOpen;
}

// Opens the file and learns the size it reports, within the one bound.
ReadStatus OpenWithinBound(FileSystem& files, const std::string& path, FileHandle& file,
                           std::uint64_t& reported) {
  file = files.OpenForReading(path);
  if (file == kNoFile) return WhyNotOpened(files, path);
  const PathInfo info = files.Query(path);
  reported = info.kind == PathKind::File ? info.size : 0;
  if (reported > kMaxInputBytes) {
    files.Close(file);
    file = kNoFile;
    files.NoteFailure({FileProblem::TooLarge, 0});
    return ReadStatus::ReadError;
  }
  return ReadStatus::Complete;
}

// Hands the open file's bytes to `onChunk` and closes it.
ReadStatus ReadOpenFile(FileSystem& files, FileHandle file, std::uint64_t reported,
                        const InputChunks& chunks,
                        const std::function<bool(std::string_view)>& onChunk) {
  // Value-initialised once, so that the slack behind a short read is never
  // unset memory.
  const auto buffer = std::make_unique<char[]>(chunks.chunkSize + chunks.slack);
  std::uint64_t total = 0;
  ReadStatus status = ReadStatus::Complete;
  for (;;) {
    const std::int64_t got = files.Read(file, buffer.get(), chunks.chunkSize);
    if (got == 0) break;
    // More than the file reported means it changes while it is read: as good
    // as a read error, and the end of what it may cost.
    if (got < 0 || total + static_cast<std::uint64_t>(got) > reported) {
      if (got >= 0) files.NoteFailure({FileProblem::ChangedWhileRead, 0});
      status = ReadStatus::ReadError;
      break;
    }
    total += static_cast<std::uint64_t>(got);
    if (!onChunk(std::string_view(buffer.get(), static_cast<std::size_t>(got)))) break;
  }
  files.Close(file);
  return status;
}

// Reads the open file whole into `content`, which is empty, handing its bytes
// to `onBytes` in file order as they arrive, and closes it: a large file in
// parts side by side, a small one from start to end.
ReadStatus ReadOpenFileWhole(FileSystem& files, FileHandle file, std::uint64_t reported,
                             std::string& content,
                             const std::function<void(std::string_view)>& onBytes) {
  const ReadParts parts = files.ReadsAtOffsets() ? PartsForRead(reported) : ReadParts{};
  if (parts.count <= 1) {
    content.reserve(static_cast<std::size_t>(reported));
    return ReadOpenFile(files, file, reported, InputChunks{},
                        [&content, &onBytes](std::string_view chunk) {
                          if (onBytes) onBytes(chunk);
                          content.append(chunk);
                          return true;
                        });
  }
  ReadStatus status = ReadStatus::Complete;
  FillFreshString(content, static_cast<std::size_t>(reported), [&](char* bytes) {
    std::size_t got = 0;
    status = ReadInParts(files, file, reported, parts, bytes, got, onBytes);
    return got;
  });
  files.Close(file);
  return status;
}

ReadStatus ReadWholeAsItIs(FileSystem& files, const std::string& path, std::string& content,
                           const std::function<void()>& onOpen,
                           const std::function<void(std::string_view)>& onBytes) {
  content.clear();
  FileHandle file = kNoFile;
  std::uint64_t reported = 0;
  if (const ReadStatus opened = OpenWithinBound(files, path, file, reported);
      opened != ReadStatus::Complete) {
    return opened;
  }
  if (onOpen) onOpen();
  return ReadOpenFileWhole(files, file, reported, content, onBytes);
}

}  // namespace

ReadStatus ReadInputAsItIs(FileSystem& files, const std::string& path, const InputChunks& chunks,
                           const std::function<void(std::uint64_t)>& onSize,
                           const std::function<bool(std::string_view)>& onChunk) {
  FileHandle file = kNoFile;
  std::uint64_t reported = 0;
  if (const ReadStatus opened = OpenWithinBound(files, path, file, reported);
      opened != ReadStatus::Complete) {
    return opened;
  }
  if (onSize) onSize(reported);
  return ReadOpenFile(files, file, reported, chunks, onChunk);
}

ReadStatus ReadWholeInput(FileSystem& files, const std::string& path, InputHold hold,
                          InputBytes& input) {
  input = {};
  FinishInterruptedRewrite(files, path);
  FileHandle file = kNoFile;
  std::uint64_t reported = 0;
  if (const ReadStatus opened = OpenWithinBound(files, path, file, reported);
      opened != ReadStatus::Complete) {
    return opened;
  }
  if (hold == InputHold::MappedForReading) {
    if (auto mapping = files.MapForReading(file, reported)) {
      files.Close(file);
      input.bytes = mapping->Bytes();
      input.owner = mapping;
      input.mapping = std::move(mapping);
      return ReadStatus::Complete;
    }
  }
  auto content = std::make_shared<std::string>();
  const ReadStatus status = ReadOpenFileWhole(files, file, reported, *content, {});
  input.bytes = *content;
  input.owner = std::move(content);
  return status;
}

ReadStatus ReadInput(FileSystem& files, const std::string& path, const InputChunks& chunks,
                     const std::function<void(std::uint64_t)>& onSize,
                     const std::function<bool(std::string_view)>& onChunk) {
  FinishInterruptedRewrite(files, path);
  return ReadInputAsItIs(files, path, chunks, onSize, onChunk);
}

ReadStatus ReadWholeFile(FileSystem& files, const std::string& path, std::string& content) {
  FinishInterruptedRewrite(files, path);
  return ReadFileAsItIs(files, path, content);
}

ReadStatus ReadWholeFile(FileSystem& files, const std::string& path, std::string& content,
                         const std::function<void()>& onOpen,
                         const std::function<void(std::string_view)>& onBytes) {
  FinishInterruptedRewrite(files, path);
  return ReadWholeAsItIs(files, path, content, onOpen, onBytes);
}

ReadStatus ReadFileAsItIs(FileSystem& files, const std::string& path, std::string& content) {
  return ReadWholeAsItIs(files, path, content, {}, {});
}

std::string NotAFileText(std::string_view fileName) {
  return "Die Datei \"" + std::string(fileName) +
         "\" ist keine gewöhnliche Datei (ein Gerät, eine Pipe oder ein Socket) und wird nicht "
         "gelesen.";
}

}  // namespace quill
