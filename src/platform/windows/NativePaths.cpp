#include "platform/Paths.h"

#include <windows.h>

#include <string>

namespace quill {

const char kFolderSeparator = '\\';
const std::size_t kLongestPath = 32767;

// Windows itself takes either.
bool IsFolderSeparator(char character) {
  return character == '\\' || character == '/';
}

bool IsAbsolutePath(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && IsFolderSeparator(path[0]);
}

// In the system code page, as the command line that it completes.
std::string WorkingFolder() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return {};
  std::string folder(needed, '\0');
  const DWORD length = GetCurrentDirectoryA(needed, folder.data());
  if (length == 0 || length >= needed) return {};
  folder.resize(length);
  if (folder.back() != '\\') folder += '\\';
  return folder;
}

}  // namespace quill
