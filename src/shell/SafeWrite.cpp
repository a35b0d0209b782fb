#include "shell/SafeWrite.h"

#include "shell/Paths.h"

namespace quill {
namespace {

bool WriteAndSync(FileSystem& files, FileHandle file, std::string_view content) {
  const bool written = files.Write(file, content) && files.Sync(file);
  const bool closed = files.Close(file);
  return written && closed;
}

bool RewriteInPlace(FileSystem& files, const std::string& target, std::string_view content) {
  if (files.Query(target).kind != PathKind::File) return false;
  const FileHandle file = files.OpenForRewrite(target);
  if (file == kNoFile) return false;
  return WriteAndSync(files, file, content);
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
  const PathInfo info = files.Query(path);
  if (info.kind == PathKind::File) content.reserve(static_cast<std::size_t>(info.size));
  ReadStatus status = ReadStatus::Complete;
  char buffer[1 << 16];
  for (;;) {
    const auto n = files.Read(file, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      status = ReadStatus::ReadError;
      break;
    }
    content.append(buffer, static_cast<std::size_t>(n));
  }
  files.Close(file);
  return status;
}

}  // namespace quill
