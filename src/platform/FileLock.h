#pragma once

#include <string>

#include "platform/FileSystem.h"

namespace quill {

// Holds FileSystem::LockExclusive's lock for as long as it lives.
class FileLock {
 public:
  FileLock(FileSystem& files, const std::string& path, int waitMilliseconds)
      : files_(files), lock_(files.LockExclusive(path, waitMilliseconds)) {}
  ~FileLock() {
    if (IsHeld()) files_.Unlock(lock_);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  bool IsHeld() const { return lock_ != kNoLock && lock_ != kLockUnavailable; }
  // No lock could be had at all (FileSystem::LockExclusive), not even by waiting.
  bool IsUnavailable() const { return lock_ == kLockUnavailable; }

 private:
  FileSystem& files_;
  LockHandle lock_;
};

}  // namespace quill
