/*
 * Gives the benchmarks one folder per process for their files, created on the first call of
 * Scratch() and removed when that static object is destroyed at normal exit.
 */
#include "BenchSupport.h"

#include <unistd.h>

#include <fstream>
#include <stdexcept>

namespace quill::bench {

ScratchFolder::ScratchFolder()
    : path_(std::filesystem::temp_directory_path() /
            ("quillstash-bench-" + std::to_string(::getpid()))) {
  // Process ids recur, so a folder left by a run that ended without the destructor is cleared
  // first.
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

ScratchFolder::~ScratchFolder() {
  // With an error_code a failed removal does not throw out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string ScratchFolder::Dir() const {
  return path_.string() + "/";
}

std::string ScratchFolder::File(std::string_view name) const {
  return (path_ / name).string();
}

ScratchFolder& Scratch() {
  static ScratchFolder folder;
  return folder;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!file) throw std::runtime_error("cannot write " + path);
}

}  // namespace quill::bench
