#include "platform/SafeWrite.h"

#include <cstring>
#include <memory>

#include "platform/FileLock.h"
#include "platform/RecoveryFile.h"

namespace quill {
namespace {

// Large enough that a file of many small pieces costs few writes, small enough
// that the buffer itself costs nothing worth counting.
constexpr std::size_t kWriteBufferSize = std::size_t{1} << 18;

// Gathers small pieces into whole buffers before they are written; a piece
// larger than the buffer goes out directly. After the first failed write the
// rest is dropped and the writer stays failed.
class BufferedWriter {
 public:
  BufferedWriter(FileSystem& files, FileHandle file)
      : files_(files),
        file_(file),
        buffer_(std::make_unique_for_overwrite<char[]>(kWriteBufferSize)) {}

  void Add(std::string_view piece) {
    // An empty view may hold no pointer at all, which memcpy must not get.
    if (failed_ || piece.empty()) return;
    if (piece.size() > kWriteBufferSize - used_) {
      if (!Flush()) return;
      if (piece.size() >= kWriteBufferSize) {
        failed_ = !files_.Write(file_, piece);
        return;
      }
    }
    std::memcpy(buffer_.get() + used_, piece.data(), piece.size());
    used_ += piece.size();
  }

  // Writes what is buffered; true when every byte so far was written.
  bool Flush() {
    if (!failed_ && used_ > 0)
      failed_ = !files_.Write(file_, std::string_view(buffer_.get(), used_));
    used_ = 0;
    return !failed_;
  }

 private:
  FileSystem& files_;
  FileHandle file_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

bool Refused(FileSystem& files, FileProblem problem) {
  files.NoteFailure({problem, 0});
  return false;
}

// Reads the file whole when it holds exactly `size` bytes; a file that holds
// more (one that grows, or a device that never ends) is refused rather than
// read without bound.
bool ReadExactly(FileSystem& files, const std::string& path, std::uint64_t size,
                 std::string& content) {
  return ReadFileAsItIs(files, path, content) == ReadStatus::Complete && content.size() == size;
}

// The folder takes no new file, or the file has other links, so the file
// itself must be rewritten, which no file system makes atomic. The new bytes
// go whole into a recovery file first, so that a kill while the file is cut
// short leaves what the next read finishes (RecoveryFile.h); where no place
// takes one, the write goes ahead all the same. The old bytes are read first
// and put back when a step fails, so a failure the program sees leaves the old
// file as it was; and the rewrite counts only once the file reads back as the
// new content. The lock shows readers that the writer is alive.
bool RewriteInPlace(FileSystem& files, const std::string& target, std::string_view content) {
  const TargetInfo info = files.InspectTarget(target);
  // A missing file here is one whose folder took no new file, which the
  // failed creation has said.
  if (info.kind != PathKind::File) return false;
  if (!info.writable) return Refused(files, FileProblem::ReadOnly);
  std::string old;
  if (!ReadExactly(files, target, info.size, old)) return false;
  FileLock lock(files);
  if (!files.HoldsLock(target)) lock.Lock(target, files.recovery.lockWaitMilliseconds);
  const std::string recovery = WriteRecoveryFile(files, target, content);
  const bool done = OverwriteInPlace(files, target, content);
  // Only a target that holds one whole content again lets its recovery file go.
  const bool whole = done || OverwriteInPlace(files, target, old);
  if (!recovery.empty() && whole) files.Remove(recovery);
  return done;
}

bool WritePieces(FileSystem& files, FileHandle file, const ContentPieces& pieces) {
  BufferedWriter writer(files, file);
  pieces([&writer](std::string_view piece) { writer.Add(piece); });
  return writer.Flush();
}

std::string WholeContent(const ContentPieces& pieces) {
  std::string content;
  pieces([&content](std::string_view piece) { content += piece; });
  return content;
}

// The steps every form shares; `write` puts the content into the open file,
// `whole` makes it in memory, and `stillTrue`, when given, says whether the
// content made is still to be written.
template <typename WriteContent, typename WholeContentFn>
bool ReplaceSafely(FileSystem& files, const std::string& path, WriteContent&& write,
                   WholeContentFn&& whole, const std::function<bool()>& stillTrue = {}) {
  files.NoteFailure({});
  if (path.empty()) return Refused(files, FileProblem::NoName);
  const std::string target = files.FinalTarget(path);
  if (target.empty()) return Refused(files, FileProblem::LinkLoop);
  const TargetInfo info = files.InspectTarget(target);
  switch (info.kind) {
    case PathKind::Missing:
      break;
    case PathKind::File:
      if (!info.writable) return Refused(files, FileProblem::ReadOnly);
      break;
    case PathKind::Folder:
      return Refused(files, FileProblem::IsFolder);
    case PathKind::Other:
      return Refused(files, FileProblem::NotAFile);
  }
  files.RemoveStaleTemporaries(target);
  const auto untrue = [&stillTrue] { return stillTrue && !stillTrue(); };
  const auto inPlace = [&] {
    const auto content = whole();
    if (untrue()) return Refused(files, FileProblem::ChangedWhileRead);
    return RewriteInPlace(files, target, content);
  };
  // A new file under the name would leave the other links on the old one.
  if (info.kind == PathKind::File && info.links > 1) return inPlace();

  std::string tempPath;
  const FileHandle temp = files.CreateTemporary(target, tempPath);
  if (temp == kNoFile) return inPlace();

  if (!files.CopyPermissions(target, temp)) {
    files.Close(temp);
    files.Remove(tempPath);
    return false;
  }
  const bool written = write(temp) &&
                       (!untrue() || Refused(files, FileProblem::ChangedWhileRead)) &&
                       files.Sync(temp);
  const bool closed = files.Close(temp);
  if (!written || !closed || !files.Rename(tempPath, target)) {
    files.Remove(tempPath);
    return false;
  }
  return true;
}

}  // namespace

bool WriteFileSafely(FileSystem& files, const std::string& path, std::string_view content) {
  return ReplaceSafely(
      files, path, [&](FileHandle file) { return files.Write(file, content); },
      [content] { return content; });
}

bool WriteFileSafely(FileSystem& files, const std::string& path, const ContentPieces& pieces) {
  return WriteFileSafely(files, path, pieces, {});
}

bool WriteFileSafely(FileSystem& files, const std::string& path, const ContentPieces& pieces,
                     const std::function<bool()>& stillTrue) {
  return ReplaceSafely(
      files, path, [&](FileHandle file) { return WritePieces(files, file, pieces); },
      [&pieces] { return WholeContent(pieces); }, stillTrue);
}

}  // namespace quill
