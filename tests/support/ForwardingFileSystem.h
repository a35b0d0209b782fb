#pragma once

#include <functional>
#include <string>
#include <vector>

#include "shell/FileSystem.h"

namespace quill::test {

// Passes every call to the real file system, and lets a test refuse chosen
// reads and see which files were replaced, in order.
class ForwardingFileSystem : public FileSystem {
 public:
  PathInfo Query(const std::string& path) override { return real_.Query(path); }
  FileHandle OpenForReading(const std::string& path) override {
    if (refuseReading && refuseReading(path)) return kNoFile;
    return real_.OpenForReading(path);
  }
  std::int64_t Read(FileHandle file, char* buffer, std::size_t size) override {
    return real_.Read(file, buffer, size);
  }
  FileHandle CreateTemporary(const std::string& folder, std::string& tempPath) override {
    return real_.CreateTemporary(folder, tempPath);
  }
  FileHandle OpenForRewrite(const std::string& path) override {
    replaced.push_back(path);
    return real_.OpenForRewrite(path);
  }
  bool Write(FileHandle file, std::string_view data) override { return real_.Write(file, data); }
  bool Sync(FileHandle file) override { return real_.Sync(file); }
  bool Close(FileHandle file) override { return real_.Close(file); }
  bool Rename(const std::string& from, const std::string& to) override {
    replaced.push_back(to);
    return real_.Rename(from, to);
  }
  bool Remove(const std::string& path) override { return real_.Remove(path); }
  std::string FinalTarget(const std::string& path) override { return real_.FinalTarget(path); }
  bool CopyPermissions(const std::string& model, FileHandle file) override {
    return real_.CopyPermissions(model, file);
  }

  std::function<bool(const std::string&)> refuseReading;
  // Every file replaced, in the order of the writes.
  std::vector<std::string> replaced;

 private:
  FileSystem& real_ = RealFiles();
};

}  // namespace quill::test
