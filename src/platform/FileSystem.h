#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/FileFailure.h"
#include "platform/MappedBytes.h"

namespace quill {

// Other is what is neither a file nor a folder: a device, a pipe, a socket.
// None of these is ever read or replaced: a read could block for ever or never
// end, and a replacement would put a plain file where the device was.
enum class PathKind { Missing, Folder, File, Other };

struct PathInfo {
  PathKind kind = PathKind::Missing;
  std::uint64_t size = 0;
};

// What a safe write must know of the file it is about to replace.
struct TargetInfo {
  PathKind kind = PathKind::Missing;
  std::uint64_t size = 0;
  // By the file's mode bits and the user's rights; root too is refused a file
  // whose owner may not write it, so that "read-only" means the same for all.
  bool writable = true;
  // More than one hard link: the file must be rewritten where it is, or its
  // links would stop being one file.
  std::uint64_t links = 1;
};

using FileHandle = int;
inline constexpr FileHandle kNoFile = -1;

using LockHandle = std::intptr_t;
// Another holder kept the lock for longer than the wait.
inline constexpr LockHandle kNoLock = -1;
// No lock can be had at all, whoever holds it: the file system takes none
// (ENOLCK), or there is no place to take one.
inline constexpr LockHandle kLockUnavailable = -3;

// How a reader treats what an interrupted in-place rewrite left
// (RecoveryFile.h): how long it waits for the writer's lock, and whom it tells.
struct RecoveryPolicy {
  // As long as the command-line program waits for a lock.
  int lockWaitMilliseconds = 20000;
  // Before the reader waits for the lock of `target`, so that the person sees
  // what it waits for.
  std::function<void(const std::string& target)> onWait;
  // Waits for the lock of `target` in place of LockExclusive, where the
  // program shows that it waits; unset: LockExclusive.
  std::function<LockHandle(const std::string& target, int waitMilliseconds)> waitForLock;
  // After the rewrite of `target` was finished from its recovery file.
  std::function<void(const std::string& target)> onFinished;
};

// The narrow layer through which every file access of the program passes, so
// that tests can inject faults at each step (a write that fails after N bytes,
// a failed sync or rename, a read error half way). Paths given here are already
// resolved; nothing here consults the working directory on its own.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual PathInfo Query(const std::string& path) = 0;
  // Without the file layer's own knowledge of modes and links, a file as Query
  // sees it, writable and with one link.
  virtual TargetInfo InspectTarget(const std::string& path) {
    const PathInfo info = Query(path);
    return {info.kind, info.size, true, 1};
  }

  // kNoFile when the file cannot be opened (missing, no access) or is no
  // regular file (a folder, a device, a pipe, a socket). The open itself never
  // waits, not even for a pipe that no one writes to.
  virtual FileHandle OpenForReading(const std::string& path) = 0;
  // Bytes read into `buffer`; 0 at the end of the file; -1 on a read error.
  virtual std::int64_t Read(FileHandle file, char* buffer, std::size_t size) = 0;
  // Whether ReadAt reads: then a large file is read in parts side by side.
  virtual bool ReadsAtOffsets() const { return false; }
  // Reads up to `size` bytes from `offset` on of the file opened by
  // OpenForReading, leaving the position Read uses alone: bytes read, 0 at the
  // end of the file, -1 on a read error with its reason in `failure`. Several
  // threads may read one file at once, so it notes no failure itself.
  virtual std::int64_t ReadAt(FileHandle file, char* buffer, std::size_t size, std::uint64_t offset,
                              FileFailure& failure) {
    (void)file;
    (void)buffer;
    (void)size;
    (void)offset;
    (void)failure;
    return -1;
  }
  // The first `size` bytes of the file opened by OpenForReading, mapped
  // read-only; null where the file layer maps nothing (the caller reads).
  virtual std::shared_ptr<const MappedBytes> MapForReading(FileHandle file, std::uint64_t size) {
    (void)file;
    (void)size;
    return nullptr;
  }

  // Creates a new, empty file with a free name beside `target`, for writing; the
  // name ties it to the target and to this process (TemporaryNames.h). Stores
  // its path in `tempPath`. kNoFile when the folder allows no new file.
  virtual FileHandle CreateTemporary(const std::string& target, std::string& tempPath) = 0;
  // Removes the temporary files beside `target` that a writer left behind when
  // it was killed: those tied to the target whose process is gone.
  virtual void RemoveStaleTemporaries(const std::string& target) { (void)target; }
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
  // when it is no link. "" when the links never end in a name (a loop, or a
  // chain too long to follow): such a path must not be written.
  virtual std::string FinalTarget(const std::string& path) = 0;
  // Makes `file` the same file as the existing one at `model` would be: its
  // permission bits without setuid and setgid, its owner and group where the
  // process may set them. True when there was nothing to copy.
  virtual bool CopyPermissions(const std::string& model, FileHandle file) = 0;

  // Why the last step that failed (opening or reading a file, creating,
  // opening for rewrite, writing, syncing, closing or renaming one, or a
  // refusal of the safe write or the input reader) failed, so that a message
  // can tell the user the reason; None when none is known.
  virtual FileFailure LastFailure() { return lastFailure_; }
  // Records why a step failed: the file layers for the system's codes, the
  // safe write and the input reader for what they refuse themselves.
  virtual void NoteFailure(const FileFailure& failure) { lastFailure_ = failure; }
  // Takes an exclusive advisory lock for a read-modify-write of the file at
  // `path` (of its folder while it does not exist), waiting at most
  // `waitMilliseconds` for another holder. The lock dies with the process.
  // kNoLock when it could not be had in that time; kLockUnavailable when no
  // lock can be had at all. A file layer that no other process shares has
  // nothing to lock.
  virtual LockHandle LockExclusive(const std::string& path, int waitMilliseconds) {
    (void)path;
    (void)waitMilliseconds;
    return 0;
  }
  virtual void Unlock(LockHandle lock) { (void)lock; }
  // Whether this process holds the lock of the existing file at `path`.
  virtual bool HoldsLock(const std::string& path) {
    (void)path;
    return false;
  }

  // What names the file however its path is spelled (device and inode, or
  // volume and file index), as letters and digits; "" when it cannot be
  // told (no such file).
  virtual std::string FileIdentity(const std::string& path) {
    (void)path;
    return {};
  }
  // The per-user folder for files the program keeps for itself (ending in the
  // separator); "" when there is none.
  virtual std::string UserDataFolder() { return {}; }
  // Creates (or empties) the file `path` for writing, readable by its user
  // only, creating its folder first when that is missing. kNoFile when the
  // folder takes no new file there.
  virtual FileHandle CreatePrivateFile(const std::string& path) {
    (void)path;
    return kNoFile;
  }
  // A regular file, no link, owned by the running user: what the program
  // itself may have made.
  virtual bool IsOwnPlainFile(const std::string& path) {
    return Query(path).kind == PathKind::File;
  }

  RecoveryPolicy recovery;

 private:
  FileFailure lastFailure_;
};

// The operating system's files.
FileSystem& RealFiles();

}  // namespace quill
