#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/TemporaryNames.h"

namespace quill::test {

// A whole file system in memory, with POSIX semantics where they matter to the
// safe write: a rename replaces its target at once, an open file keeps its bytes
// after it was renamed over or removed, a symbolic link is followed by every
// operation but replaced by a rename onto it, and a file may be read-only (a
// read-only folder is FaultyFileSystem's part). Paths use "/"; the Windows
// build takes "\\" as well, so tests can build paths with the platform's
// separator.
// Folders exist only when added (AddFile adds a file's folders). It needs no
// test framework, so the fuzz harnesses use it too.
class MemoryFileSystem : public FileSystem {
 public:
  // The prefix of every temporary file's name, as the real file layer's.
  static constexpr std::string_view kTemporaryPrefix = quill::kTemporaryPrefix;

  MemoryFileSystem();

  // Creates or replaces the file, and every folder above it.
  void AddFile(const std::string& path, std::string bytes, unsigned mode = 0644);
  // Creates the folder (the path with or without a trailing "/") and those above.
  void AddFolder(const std::string& path);
  void AddSymlink(const std::string& link, const std::string& target);
  void RemovePath(const std::string& path);

  bool HasFile(const std::string& path) const;
  // The file's bytes, following links; "" when there is no such file.
  std::string Bytes(const std::string& path) const;
  unsigned Mode(const std::string& path) const;
  // Every file and link path, sorted.
  std::vector<std::string> Paths() const;
  // Files whose name begins with kTemporaryPrefix.
  std::vector<std::string> TemporaryFiles() const;
  std::size_t OpenHandleCount() const { return handles_.size(); }

  // The most bytes one Read hands out, so readers meet every chunk boundary.
  std::size_t readChunk = SIZE_MAX;

  PathInfo Query(const std::string& path) override;
  FileHandle OpenForReading(const std::string& path) override;
  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override;
  // Safe from several threads at once while no handle opens or closes.
  bool ReadsAtOffsets() const override { return true; }
  std::int64_t ReadAt(FileHandle file, char* buffer, std::size_t size, std::uint64_t offset,
                      FileFailure& failure) override;
  TargetInfo InspectTarget(const std::string& path) override;
  FileHandle CreateTemporary(const std::string& target, std::string& tempPath) override;
  FileHandle OpenForRewrite(const std::string& path) override;
  bool Write(FileHandle file, std::string_view data) override;
  bool Sync(FileHandle file) override;
  bool Close(FileHandle file) override;
  bool Rename(const std::string& from, const std::string& to) override;
  bool Remove(const std::string& path) override;
  std::string FinalTarget(const std::string& path) override;
  bool CopyPermissions(const std::string& model, FileHandle file) override;

 private:
  struct Node {
    std::string bytes;
    unsigned mode = 0644;
  };
  struct OpenFile {
    std::shared_ptr<Node> node;
    bool writable = false;
    std::size_t position = 0;
  };

  static std::string WithoutTrailingSlash(std::string path);
  bool IsFolder(const std::string& path) const;
  bool IsParentFolderPresent(const std::string& path) const;
  std::string Follow(const std::string& path) const;
  std::shared_ptr<Node> FindNode(const std::string& path) const;
  FileHandle OpenHandle(std::shared_ptr<Node> node, bool writable);
  OpenFile* FindHandle(FileHandle file);

  std::map<std::string, std::shared_ptr<Node>> files_;
  std::map<std::string, std::string> links_;
  std::set<std::string> folders_;
  std::map<FileHandle, OpenFile> handles_;
  FileHandle nextHandle_ = 3;
  std::uint64_t nextTemporary_ = 0;
};

}  // namespace quill::test
