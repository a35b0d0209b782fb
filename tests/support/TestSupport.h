#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/PromptDouble.h"

namespace quill::test {

// The prompt double that fails the test on a question or requester that has
// no scripted answer.
class RecordingDialogs : public PromptDouble {
 public:
  RecordingDialogs();
};

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as a text ending in the separator, as ProgramDir is.
  std::string dir() const;
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// The names of the entries of a folder, temporary files included.
std::set<std::string> NamesIn(const std::filesystem::path& folder);

}  // namespace quill::test
