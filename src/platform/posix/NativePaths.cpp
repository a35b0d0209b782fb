#include "platform/Paths.h"

namespace quill {

const char kFolderSeparator = '/';

bool IsFolderSeparator(char character) {
  return character == '/';
}

bool IsAbsolutePath(std::string_view path) {
  return !path.empty() && path[0] == '/';
}

}  // namespace quill
