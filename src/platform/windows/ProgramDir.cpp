#include <string>

#include "platform/windows/WindowsHeaders.h"
// The order matters: shlobj.h needs windows.h first.
#include <shlobj.h>

#include "platform/ProgramDir.h"
#include "platform/windows/LongPaths.h"
#include "platform/windows/WideText.h"

namespace quill {

std::string ExecutableFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A path that filled the buffer may have been cut short.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return {};
    path.resize(path.size() * 2);
  }
  const auto cut = path.rfind(L'\\');
  if (cut == std::wstring::npos) return {};
  // The same conversion as every other path of ours, so that the folder of a
  // name outside Windows-1252 still names the same folder when opened.
  return TextFromWide(std::wstring_view(path).substr(0, cut + 1));
}

namespace {

// Windows' access rules are not mode bits that one could read: the folder is
// writable when a file can be made in it. With the program's manifest asking
// for no elevation, Windows does not redirect such a write elsewhere either.
bool CanCreateFileIn(const std::string& folder) {
  const std::string probe = folder + ".quillstash-probe-" + std::to_string(::GetCurrentProcessId());
  const HANDLE file =
      ::CreateFileW(FileSystemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  ::CloseHandle(file);
  return true;
}

bool IsFileIn(const std::string& folder, const char* name) {
  const DWORD attributes = ::GetFileAttributesW(FileSystemPath(folder + name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A per-user install lies in a folder the user may write (their own programs
// folder); its files still belong in the user's folder, so that the
// uninstaller can take the program's folder away and leave them.
bool IsInstalledCopyIn(const std::string& folder) {
  return IsInstalledCopy(IsFileIn(folder, "Uninstall.exe"),
                         IsFileIn(folder, "Procedures.proc") || IsFileIn(folder, "Quillstash.ini"));
}

std::string RoamingAppData() {
  PWSTR path = nullptr;
  std::string folder;
  if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path))) {
    folder = TextFromWide(path);
  }
  ::CoTaskMemFree(path);
  return folder;
}

}  // namespace

std::string CurrentUserDataFolder() {
  return AppDataUserFolder(RoamingAppData());
}

std::string DetermineProgramDir() {
  const std::string executableFolder = ExecutableFolder();
  const bool writable = !executableFolder.empty() && CanCreateFileIn(executableFolder) &&
                        !IsInstalledCopyIn(executableFolder);
  std::string folder = ChooseProgramDir(executableFolder, writable,
                                        writable ? "" : AppDataUserFolder(RoamingAppData()));
  // When this fails, reads find nothing and every save reports its failure.
  if (folder != executableFolder) ::CreateDirectoryW(FileSystemPath(folder).c_str(), nullptr);
  return folder;
}

}  // namespace quill
