#include "platform/IdeToolsFile.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace quill {

std::string DefaultIdeToolsFile() {
  std::string home;
  if (const char* value = std::getenv("HOME"); value != nullptr) home = value;
  if (home.empty()) {
    const passwd* entry = ::getpwuid(::getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) home = entry->pw_dir;
  }
  if (home.empty()) return {};
  if (home.back() != '/') home += '/';
  return home + ".purebasic/tools.prefs";
}

}  // namespace quill
