#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace quill {

// Holds FileSystem::LockExclusive's lock for as long as it lives: the one
// holder of a lock, whether it is taken at once, taken again after a
// question, or only where the file is not locked by us already.
class FileLock {
 public:
  // Holds nothing yet.
  explicit FileLock(FileSystem& files) : files_(files) {}
  FileLock(FileSystem& files, const std::string& path, int waitMilliseconds) : files_(files) {
    Lock(path, waitMilliseconds);
  }
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Takes the lock of `path`, waiting up to `waitMilliseconds` for another
  // holder; a lock this object held before goes first. True when it is held.
  bool Lock(const std::string& path, int waitMilliseconds) {
    Release();
    lock_ = files_.LockExclusive(path, waitMilliseconds);
    return IsHeld();
  }
  void Release() {
    if (IsHeld()) files_.Unlock(lock_);
    lock_ = kNoLock;
  }

  bool IsHeld() const { return lock_ != kNoLock && lock_ != kLockUnavailable; }
  // No lock could be had at all (FileSystem::LockExclusive), not even by waiting.
  bool IsUnavailable() const { return lock_ == kLockUnavailable; }

 private:
  FileSystem& files_;
  LockHandle lock_ = kNoLock;
};

}  // namespace quill
