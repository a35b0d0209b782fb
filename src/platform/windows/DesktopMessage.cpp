#include "platform/IdeToolRun.h"

namespace quill {

// quillstash-cli.exe runs inside the IDE behind its launcher, which shows what
// failed in a message box of its own.
bool ShowThroughDesktopProgram(const std::string& program, std::string_view title,
                               std::string_view text) {
  (void)program;
  (void)title;
  (void)text;
  return false;
}

}  // namespace quill
