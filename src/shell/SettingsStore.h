#pragma once

#include <string>
#include <string_view>

#include "shell/FileSystem.h"

namespace quill {

// Reader and writer of the settings file. At most one file is open, for
// reading (its whole content in memory) or for writing (the lines are
// collected and written safely on CloseSettings).
class SettingsStore {
 public:
  explicit SettingsStore(FileSystem& files) : files_(files) {}

  bool OpenSettings(const std::string& path);
  bool SelectGroup(std::string_view name);
  std::string ReadSetting(std::string_view key, std::string_view defaultValue);
  bool CreateSettings(const std::string& path);
  void WriteSetting(std::string_view key, std::string_view value);
  // For a file open for writing: writes it; false when that failed.
  bool CloseSettings();

 private:
  FileSystem& files_;
  // ... implementation state
};

}  // namespace quill
