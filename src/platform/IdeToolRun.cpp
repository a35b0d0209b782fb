#include "platform/IdeToolRun.h"

#include <cstdlib>

namespace quill {

bool IsRunByPureBasicIde() {
  const char* value = std::getenv("PB_TOOL_IDE");
  return value != nullptr && *value != '\0';
}

}  // namespace quill
