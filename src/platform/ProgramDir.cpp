#include "platform/ProgramDir.h"

namespace quill {
namespace {

constexpr const char* kUserFolderName = "quillstash/";

std::string WithTrailingSlash(std::string folder) {
  if (folder.back() != '/') folder += '/';
  return folder;
}

bool IsUsableBase(const std::string& folder) {
  return !folder.empty() && folder.front() == '/';
}

// $variable/quillstash/, else $HOME/fallback/quillstash/.
std::string UserFolder(const std::string& variable, const std::string& home, const char* fallback) {
  if (IsUsableBase(variable)) return WithTrailingSlash(variable) + kUserFolderName;
  if (IsUsableBase(home)) return WithTrailingSlash(home) + fallback + kUserFolderName;
  return {};
}

}  // namespace

std::string ChooseProgramDir(const std::string& executableFolder, bool folderWritable,
                             const std::string& userFolder) {
  if (folderWritable && !executableFolder.empty()) return executableFolder;
  if (!userFolder.empty()) return userFolder;
  return executableFolder;
}

std::string DataUserFolder(const std::string& xdgDataHome, const std::string& home) {
  return UserFolder(xdgDataHome, home, ".local/share/");
}

std::string ConfigUserFolder(const std::string& xdgConfigHome, const std::string& home) {
  return UserFolder(xdgConfigHome, home, ".config/");
}

std::string ChooseUserFolder(const std::string& dataFolder, const std::string& configFolder,
                             bool configFolderHoldsFiles) {
  if (configFolderHoldsFiles && !configFolder.empty()) return configFolder;
  return dataFolder;
}

bool IsInstalledCopy(bool besideUninstaller, bool folderHoldsOwnFiles) {
  return besideUninstaller && !folderHoldsOwnFiles;
}

std::string AppDataUserFolder(const std::string& appData) {
  if (appData.empty()) return {};
  std::string folder = appData;
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "Quillstash\\";
}

}  // namespace quill
