#include "platform/Paths.h"

namespace quill {

const char kFolderSeparator = '\\';

// Windows itself takes either.
bool IsFolderSeparator(char character) {
  return character == '\\' || character == '/';
}

bool IsAbsolutePath(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && IsFolderSeparator(path[0]);
}

}  // namespace quill
