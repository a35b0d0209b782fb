#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Dialogs.h"

namespace quill::bench {

// Prompts for measured runs: every message box is counted and answered with
// the cautious button, no requester ever chooses a file.
class SilentDialogs : public Dialogs {
 public:
  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::string OpenFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter,
                                bool multiSelect) override;
  std::string NextSelectedFile() override;

  std::size_t messages = 0;
};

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
