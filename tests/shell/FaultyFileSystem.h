#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "shell/FileSystem.h"

namespace quill::test {

// The real files with a switch for a failure at each step, and a count of the
// handles still open, so that a test sees both the error path and what it
// leaves behind.
class FaultyFiles final : public FileSystem {
 public:
  explicit FaultyFiles(FileSystem& inner = RealFiles()) : inner_(inner) {}

  bool failCreateTemporary = false;
  bool failOpenForRewrite = false;
  bool failCopyPermissions = false;
  bool failSync = false;
  bool failClose = false;
  bool failRename = false;
  // Bytes that the writes pass on before one fails; negative for no failure.
  std::int64_t failWriteAfter = -1;
  // Bytes that the reads hand out before one fails; negative for no failure.
  std::int64_t failReadAfter = -1;
  // When set, Query gives this instead of asking the disk.
  std::optional<PathInfo> queryAnswer;

  int openHandles = 0;

  PathInfo Query(const std::string& path) override {
    return queryAnswer ? *queryAnswer : inner_.Query(path);
  }

  FileHandle OpenForReading(const std::string& path) override {
    return Opened(inner_.OpenForReading(path));
  }

  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override {
    if (failReadAfter >= 0) {
      if (failReadAfter == 0) return -1;
      size = std::min(size, static_cast<std::size_t>(failReadAfter));
    }
    const auto n = inner_.Read(file, buffer, size);
    if (failReadAfter > 0 && n > 0) failReadAfter -= n;
    return n;
  }

  FileHandle CreateTemporary(const std::string& folder, std::string& tempPath) override {
    if (failCreateTemporary) return kNoFile;
    return Opened(inner_.CreateTemporary(folder, tempPath));
  }

  FileHandle OpenForRewrite(const std::string& path) override {
    if (failOpenForRewrite) return kNoFile;
    return Opened(inner_.OpenForRewrite(path));
  }

  bool Write(FileHandle file, std::string_view data) override {
    if (failWriteAfter < 0) return inner_.Write(file, data);
    const auto allowed = std::min(data.size(), static_cast<std::size_t>(failWriteAfter));
    inner_.Write(file, data.substr(0, allowed));
    failWriteAfter -= static_cast<std::int64_t>(allowed);
    return allowed == data.size();
  }

  bool Sync(FileHandle file) override { return !failSync && inner_.Sync(file); }

  bool Close(FileHandle file) override {
    --openHandles;
    return inner_.Close(file) && !failClose;
  }

  bool Rename(const std::string& from, const std::string& to) override {
    return !failRename && inner_.Rename(from, to);
  }
  bool Remove(const std::string& path) override { return inner_.Remove(path); }
  std::string FinalTarget(const std::string& path) override { return inner_.FinalTarget(path); }
  bool CopyPermissions(const std::string& model, FileHandle file) override {
    return !failCopyPermissions && inner_.CopyPermissions(model, file);
  }

 private:
  FileHandle Opened(FileHandle file) {
    if (file != kNoFile) ++openHandles;
    return file;
  }

  FileSystem& inner_;
};

}  // namespace quill::test
