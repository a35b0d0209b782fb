#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "shell/FileSystem.h"

namespace quill::test {

// The faults a disk or a neighbour program can cause.
enum class Fault {
  None,
  // Write stores the first `bytes` bytes of a handle and then fails, once: a
  // transient error of the device mid-write.
  WriteFailsAfterBytes,
  SyncFails,
  // Close reports an error (a network file system reports late write errors there).
  CloseFails,
  RenameFails,
  // No free blocks: a new file cannot grow at all; a file opened for rewriting
  // may reuse only as many bytes as it held before it was truncated.
  DiskFull,
  // The folder allows no new file (CreateTemporary fails); existing files
  // stay writable.
  ReadOnlyFolder,
  // Query still reports the file, but it is gone when it is opened.
  VanishesBeforeRead,
  // Reads hand out the first `bytes` bytes of a file and then report an error.
  ReadFailsAfterBytes,
};

const char* FaultName(Fault fault);

// Wraps another file system and injects faults deterministically at the
// operations they concern, so every error path of a writer or reader can be
// walked on purpose. Faults add up (a read-only folder and a full disk). Read
// faults apply only to paths that contain `readFilter` (all paths when it is
// empty); write faults apply to every handle.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

  // `bytes` is the fault point of WriteFailsAfterBytes and ReadFailsAfterBytes.
  void Inject(Fault fault, std::size_t bytes = 0, std::string readFilter = {});
  void Heal();
  bool IsActive(Fault fault) const { return faults_.count(fault) != 0; }
  // How often a fault has struck since the last Heal.
  int Strikes() const { return strikes_; }

  PathInfo Query(const std::string& path) override;
  FileHandle OpenForReading(const std::string& path) override;
  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override;
  FileHandle CreateTemporary(const std::string& folder, std::string& tempPath) override;
  FileHandle OpenForRewrite(const std::string& path) override;
  bool Write(FileHandle file, std::string_view data) override;
  bool Sync(FileHandle file) override;
  bool Close(FileHandle file) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  std::string FinalTarget(const std::string& path) override;
  bool CopyPermissions(const std::string& model, FileHandle file) override;

 private:
  struct Tracked {
    // Bytes written to or read from the handle so far.
    std::size_t transferred = 0;
    // For DiskFull: the bytes the handle may write.
    std::size_t allowance = 0;
    bool faultyReads = false;
  };

  bool Strikes(Fault fault);
  bool IsReadTarget(const std::string& path) const;

  FileSystem& inner_;
  std::set<Fault> faults_;
  std::size_t bytes_ = 0;
  std::string readFilter_;
  int strikes_ = 0;
  std::map<FileHandle, Tracked> tracked_;
};

}  // namespace quill::test
