#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

enum class PathKind { Missing, Folder, File };

struct PathInfo {
  PathKind kind = PathKind::Missing;
  std::uint64_t size = 0;
};

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

// The narrow layer through which every file access of the program passes, so
// that tests can inject faults at each step (a write that fails after N bytes,
// a failed sync or rename, a read error half way). Paths given here are already
// resolved; nothing here consults the working directory on its own.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual PathInfo Query(const std::string& path) = 0;

  // kNoFile when the file cannot be opened (missing, a folder, no access).
  virtual FileHandle OpenForReading(const std::string& path) = 0;
  // Bytes read into `buffer`; 0 at the end of the file; -1 on a read error.
  virtual std::int64_t Read(FileHandle file, char* buffer, std::size_t size) = 0;

  // Creates a new, empty file with a free name in `folder`, for writing.
  // Stores its path in `tempPath`. kNoFile when the folder allows no new file.
  virtual FileHandle CreateTemporary(const std::string& folder, std::string& tempPath) = 0;
  // Opens an existing file for writing and truncates it (the in-place fallback
  // of the safe write, used only once the new content is fully in memory).
  virtual FileHandle OpenForRewrite(const std::string& path) = 0;
  // Writes all of `data`; false when any byte could not be written.
  virtual bool Write(FileHandle file, std::string_view data) = 0;
  // Pushes the written bytes to the device.
  virtual bool Sync(FileHandle file) = 0;
  virtual bool Close(FileHandle file) = 0;

  virtual bool Rename(const std::string& from, const std::string& to) = 0;
  virtual bool Remove(const std::string& path) = 0;

  // The file a path finally names, following symbolic links; the path itself
  // when it is no link or cannot be followed.
  virtual std::string FinalTarget(const std::string& path) = 0;
  // Gives `file` the permission bits of the existing file at `model`; true
  // when there was nothing to copy.
  virtual bool CopyPermissions(const std::string& model, FileHandle file) = 0;

  // The system's own text for why the last write step that failed (creating,
  // opening for rewrite, writing, syncing, closing or renaming a file) failed,
  // so that a message can tell the user the reason; "" when none is known.
  virtual std::string LastWriteErrorText() { return {}; }
};

// The operating system's files.
FileSystem& RealFiles();

}  // namespace quill
