#include "platform/StandardStreams.h"

namespace quill {

const std::string_view kPlatformLineEnd = "\n";

void UseBinaryStandardOutput() {}

std::string OwnTextForStandardOutput(std::string_view text) {
  return std::string(text);
}

}  // namespace quill
