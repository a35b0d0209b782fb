#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/IdeToolRun.h"

namespace quill {

bool ShowThroughDesktopProgram(const std::string& program, std::string_view title,
                               std::string_view text) {
  const auto isSet = [](const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
  };
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return false;
  std::string option = "--message";
  std::string titleWord(title);
  std::string textWord(text);
  std::string programWord = program;
  std::vector<char*> argv = {programWord.data(), option.data(), titleWord.data(), textWord.data(),
                             nullptr};
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
    return false;
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace quill
