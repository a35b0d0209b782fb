#include "platform/Paths.h"

#include <unistd.h>

#include <climits>
#include <string>

namespace quill {

const char kFolderSeparator = '/';
const std::size_t kLongestPath = PATH_MAX;

bool IsFolderSeparator(char character) {
  return character == '/';
}

bool IsAbsolutePath(std::string_view path) {
  return !path.empty() && path[0] == '/';
}

std::string WorkingFolder() {
  char buffer[PATH_MAX + 1];
  if (getcwd(buffer, sizeof buffer) == nullptr) return {};
  std::string folder(buffer);
  if (folder.empty() || folder.back() != kFolderSeparator) folder += kFolderSeparator;
  return folder;
}

}  // namespace quill
