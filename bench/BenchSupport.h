#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "support/PromptDouble.h"

namespace quill::bench {

// Measured runs answer every prompt with the cautious button and choose no
// file.
using SilentDialogs = test::PromptDouble;

// A folder of its own below the system's temporary folder for the files a
// benchmark reads and writes, removed with its content at the end.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder as ProgramDir wants it, ending in the separator.
  std::string Dir() const;
  std::string File(std::string_view name) const;

 private:
  std::filesystem::path path_;
};

// The scratch folder shared by all benchmarks of one run.
ScratchFolder& Scratch();

void WriteBytes(const std::string& path, std::string_view bytes);

inline double Megabytes(std::size_t bytes) {
  return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

}  // namespace quill::bench
