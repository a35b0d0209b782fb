#include "platform/StandardStreams.h"

namespace quill {

const std::string_view kPlatformLineEnd = "\n";

void UseBinaryStandardOutput() {}

}  // namespace quill
