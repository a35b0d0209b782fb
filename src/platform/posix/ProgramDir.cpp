#include "platform/ProgramDir.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/Paths.h"

namespace quill {
namespace {

std::string EnvironmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// HOME is the user's choice; the password database answers when it is unset.
std::string HomeFolder() {
  std::string home = EnvironmentValue("HOME");
  if (!home.empty()) return home;
  const passwd* entry = ::getpwuid(::getuid());
  return entry == nullptr || entry->pw_dir == nullptr ? std::string() : entry->pw_dir;
}

// True when `folder` is a folder with at least one entry in it.
bool HoldsFiles(const std::string& folder) {
  std::error_code error;
  const std::filesystem::directory_iterator entries(folder, error);
  return !error && entries != std::filesystem::directory_iterator();
}

}  // namespace

std::string ExecutableFolder() {
  std::vector<char> target(256);
  for (;;) {
    const auto length = ::readlink("/proc/self/exe", target.data(), target.size());
    if (length <= 0) return {};
    const auto used = static_cast<std::size_t>(length);
    if (used < target.size()) return ParentFolder(std::string(target.data(), used));
    target.resize(target.size() * 2);
  }
}

std::string CurrentUserDataFolder() {
  return DataUserFolder(EnvironmentValue("XDG_DATA_HOME"), HomeFolder());
}

std::string DetermineProgramDir() {
  const std::string executableFolder = ExecutableFolder();
  // An installed copy keeps to the per-user folder also for root, who may
  // write into the folder it was installed in.
  const bool installed = executableFolder == QUILLSTASH_INSTALLED_BINDIR ||
                         executableFolder == QUILLSTASH_PACKAGED_BINDIR;
  const bool writable =
      !executableFolder.empty() && !installed && ::access(executableFolder.c_str(), W_OK) == 0;
  const std::string home = HomeFolder();
  const std::string configFolder = ConfigUserFolder(EnvironmentValue("XDG_CONFIG_HOME"), home);
  const std::string userFolder =
      ChooseUserFolder(DataUserFolder(EnvironmentValue("XDG_DATA_HOME"), home), configFolder,
                       !configFolder.empty() && HoldsFiles(configFolder));
  std::string folder = ChooseProgramDir(executableFolder, writable, userFolder);
  if (folder != executableFolder) {
    // When this fails, reads find nothing and every save reports its failure.
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
  }
  return folder;
}

}  // namespace quill
