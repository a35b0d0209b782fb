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

}  // namespace

std::string ChooseProgramDir(const std::string& executableFolder, bool folderWritable,
                             const std::string& xdgConfigHome, const std::string& home) {
  if (folderWritable && !executableFolder.empty()) return executableFolder;
  if (IsUsableBase(xdgConfigHome)) return WithTrailingSlash(xdgConfigHome) + kUserFolderName;
  if (IsUsableBase(home)) return WithTrailingSlash(home) + ".config/" + kUserFolderName;
  return executableFolder;
}

std::string ChooseWindowsProgramDir(const std::string& executableFolder, bool folderWritable,
                                    const std::string& appData) {
  if (folderWritable && !executableFolder.empty()) return executableFolder;
  if (appData.empty()) return executableFolder;
  std::string folder = appData;
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "Quillstash\\";
}

}  // namespace quill
