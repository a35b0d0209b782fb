#include "shell/SafeWrite.h"

#include "shell/Paths.h"

namespace quill {
namespace {

bool WriteAndSync(FileSystem& files, FileHandle file, std::string_view content) {
  const bool written = files.Write(file, content) && files.Sync(file);
  const bool closed = files.Close(file);
  return written && closed;
}

bool WriteWholeFile(FileSystem& files, const std::string& target, std::string_view content) {
  const FileHandle file = files.OpenForRewrite(target);
  if (file == kNoFile) return false;
  return WriteAndSync(files, file, content);
}

// Reads the file whole when it holds exactly `size` bytes; a file that holds
// more (one that grows, or a device that never ends) is refused rather than
// read without bound.
bool ReadExactly(FileSystem& files, const std::string& path, std::uint64_t size,
                 std::string& content) {
  content.clear();
  const FileHandle file = files.OpenForReading(path);
  if (file == kNoFile) return false;
  content.resize(static_cast<std::size_t>(size));
  std::size_t got = 0;
  bool complete = true;
  while (got < content.size()) {
    const auto n = files.Read(file, content.data() + got, content.size() - got);
    if (n <= 0) {
      complete = false;
      break;
    }
    got += static_cast<std::size_t>(n);
  }
  char probe = 0;
  complete = complete && files.Read(file, &probe, 1) == 0;
  files.Close(file);
  return complete;
}

bool ReadsBackAs(FileSystem& files, const std::string& path, std::string_view content) {
  std::string back;
  return ReadExactly(files, path, content.size(), back) && back == content;
}

// The folder takes no new file, so the file itself must be rewritten, which no
// file system makes atomic. The old bytes are read first and put back when any
// step fails, so a failure the program sees leaves the old file as it was; and
// the rewrite counts only once the file reads back as the new content.
bool RewriteInPlace(FileSystem& files, const std::string& target, std::string_view content) {
  const PathInfo info = files.Query(target);
  if (info.kind != PathKind::File) return false;
  std::string old;
  if (!ReadExactly(files, target, info.size, old)) return false;
  if (WriteWholeFile(files, target, content) && ReadsBackAs(files, target, content)) return true;
  WriteWholeFile(files, target, old);
  return false;
}

}  // namespace

bool WriteFileSafely(FileSystem& files, const std::string& path, std::string_view content) {
  if (path.empty()) return false;
  const std::string target = files.FinalTarget(path);
  if (files.Query(target).kind == PathKind::Folder) return false;

  const std::string folder = ParentFolder(target);
  std::string tempPath;
  const FileHandle temp = files.CreateTemporary(folder, tempPath);
  if (temp == kNoFile) return RewriteInPlace(files, target, content);

  if (!files.CopyPermissions(target, temp)) {
    files.Close(temp);
    files.Remove(tempPath);
    return false;
  }
  if (!WriteAndSync(files, temp, content) || !files.Rename(tempPath, target)) {
    files.Remove(tempPath);
    return false;
  }
  return true;
}

ReadStatus ReadWholeFile(FileSystem& files, const std::string& path, std::string& content) {
  content.clear();
  const FileHandle file = files.OpenForReading(path);
  if (file == kNoFile) return ReadStatus::CannotOpen;
  // The size the file reports bounds the read, so that something that never
  // ends (a device, a pipe named in a settings file) cannot make the program
  // read without limit. A file that turns out longer was changing while it
  // was read, which is as good as a read error.
  const PathInfo info = files.Query(path);
  const std::uint64_t limit = info.kind == PathKind::File ? info.size : 0;
  content.reserve(static_cast<std::size_t>(limit));
  ReadStatus status = ReadStatus::Complete;
  char buffer[1 << 16];
  for (;;) {
    const auto n = files.Read(file, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0 || content.size() + static_cast<std::uint64_t>(n) > limit) {
      status = ReadStatus::ReadError;
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  files.Close(file);
  return status;
}

}  // namespace quill
