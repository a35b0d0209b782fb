#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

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
  // An existing file is read-only: its mode bits say so (InspectTarget), and it
  // cannot be opened for writing (OpenForRewrite fails).
  ReadOnlyFile,
  // The new file cannot take the old one's permission bits.
  CopyPermissionsFails,
  // Query still reports the file, but it is gone when it is opened.
  VanishesBeforeRead,
  // Reads hand out the first `bytes` bytes of a file and then report an error.
  ReadFailsAfterBytes,
};

const char* FaultName(Fault fault);

// Wraps another file system (the real files unless told otherwise) and
// injects faults deterministically at the operations they concern, so every
// error path of a writer or reader can be walked on purpose. Faults add up (a
// read-only folder and a full disk). Read faults apply only to paths that
// contain `readFilter` (all paths when it is empty); write faults apply to
// every handle. It also shows what the code under test left behind: the
// handles it left open and the files it replaced.
class FaultyFileSystem : public FileSystem {
 public:
  explicit FaultyFileSystem(FileSystem& inner = RealFiles()) : inner_(inner) {}

  // `bytes` is the fault point of WriteFailsAfterBytes and ReadFailsAfterBytes.
  void Inject(Fault fault, std::size_t bytes = 0, std::string readFilter = {});
  // Clears the faults, not the settings and records below.
  void Heal();
  bool IsActive(Fault fault) const { return faults_.count(fault) != 0; }
  // How often a fault has struck since the last Heal.
  int Strikes() const { return strikes_; }
  // Handles opened minus handles closed; below zero when one was closed twice.
  int OpenHandleCount() const { return openHandles_; }

  // The most bytes one Read hands out, so readers meet every chunk boundary.
  std::size_t readChunk = SIZE_MAX;
  // When set, Query gives this for every path instead of asking the inner file
  // system: a size no test disk could hold.
  std::optional<PathInfo> queryAnswer;
  // Every file the inner file system was asked to replace, in order: the
  // target of each rename and each file opened for rewriting.
  std::vector<std::string> replaced;

  PathInfo Query(const std::string& path) override;
  FileHandle OpenForReading(const std::string& path) override;
  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override;
  // ReadFailsAfterBytes strikes a read from the fault point on.
  bool ReadsAtOffsets() const override { return inner_.ReadsAtOffsets(); }
  std::int64_t ReadAt(FileHandle file, char* buffer, std::size_t size, std::uint64_t offset,
                      FileFailure& failure) override;
  std::shared_ptr<const MappedBytes> MapForReading(FileHandle file, std::uint64_t size) override;
  TargetInfo InspectTarget(const std::string& path) override;
  FileHandle CreateTemporary(const std::string& target, std::string& tempPath) override;
  void RemoveStaleTemporaries(const std::string& target) override;
  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override;
  void Unlock(LockHandle lock) override;
  FileHandle OpenForRewrite(const std::string& path) override;
  bool Write(FileHandle file, std::string_view data) override;
  bool Sync(FileHandle file) override;
  bool Close(FileHandle file) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  std::string FinalTarget(const std::string& path) override;
  bool CopyPermissions(const std::string& model, FileHandle file) override;
  // One record of failures, the inner file system's, so that the newest one
  // counts whether a fault or the inner files caused it.
  FileFailure LastFailure() override { return inner_.LastFailure(); }
  void NoteFailure(const FileFailure& failure) override { inner_.NoteFailure(failure); }
  bool HoldsLock(const std::string& path) override { return inner_.HoldsLock(path); }
  std::string FileIdentity(const std::string& path) override { return inner_.FileIdentity(path); }
  std::string UserDataFolder() override {
    return userDataFolder ? *userDataFolder : inner_.UserDataFolder();
  }
  FileHandle CreatePrivateFile(const std::string& path) override;
  bool IsOwnPlainFile(const std::string& path) override { return inner_.IsOwnPlainFile(path); }

  // The per-user data folder, none unless a test gives one: a test never
  // writes into the real one. nullopt asks the inner file system.
  std::optional<std::string> userDataFolder = std::string();

 private:
  void NoteWriteError(Fault fault);

  struct Tracked {
    // Bytes written to or read from the handle so far.
    std::size_t transferred = 0;
    // For DiskFull: the bytes the handle may write.
    std::size_t allowance = 0;
    bool faultyReads = false;
  };

  bool Strikes(Fault fault);
  bool IsReadTarget(const std::string& path) const;
  FileHandle Track(FileHandle file, Tracked state);

  FileSystem& inner_;
  std::set<Fault> faults_;
  std::size_t bytes_ = 0;
  std::string readFilter_;
  int strikes_ = 0;
  int openHandles_ = 0;
  std::map<FileHandle, Tracked> tracked_;
  // ReadAt may be called from several threads at once.
  std::mutex readAtMutex_;
};

}  // namespace quill::test
