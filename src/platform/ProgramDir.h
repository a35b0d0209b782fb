#pragma once

#include <string>

namespace quill {

// The folder of the running executable, ending in the folder separator; ""
// when the system does not tell.
std::string ExecutableFolder();

// Where the program keeps its files. A writable executable folder is kept, so
// a portable copy holds everything beside itself; otherwise (a system-wide
// install) the per-user folder, or the executable folder when there is none.
std::string ChooseProgramDir(const std::string& executableFolder, bool folderWritable,
                             const std::string& userFolder);

// The per-user folders of the XDG base directories, each ending in "/":
// $XDG_DATA_HOME/quillstash/ (~/.local/share/quillstash/ when XDG_DATA_HOME
// is unset, empty or relative) and $XDG_CONFIG_HOME/quillstash/ (likewise
// ~/.config/quillstash/); "" without a usable home either.
std::string DataUserFolder(const std::string& xdgDataHome, const std::string& home);
std::string ConfigUserFolder(const std::string& xdgConfigHome, const std::string& home);

// The data folder, unless the configuration folder already holds files, as
// earlier versions kept everything there: then that folder goes on.
std::string ChooseUserFolder(const std::string& dataFolder, const std::string& configFolder,
                             bool configFolderHoldsFiles);

// On Windows: whether a copy in a writable folder still counts as installed,
// keeping its files in the per-user folder: the installer put its uninstaller
// beside it, which removes the folder, unless the folder already holds the
// program's own files (an install from before this rule), which go on being
// used where they are.
bool IsInstalledCopy(bool besideUninstaller, bool folderHoldsOwnFiles);

// The per-user folder on Windows, `appData`\Quillstash\, `appData` being the
// user's roaming application data folder; "" without one.
std::string AppDataUserFolder(const std::string& appData);

// The per-user data folder of the running user (DataUserFolder on Linux,
// AppDataUserFolder on Windows), whether or not it exists yet; "" without one.
std::string CurrentUserDataFolder();

// ChooseProgramDir for this process and its environment. On Linux a copy in
// the folder the build installs executables into counts as installed, whoever
// runs it; on Windows a copy beside its uninstaller (IsInstalledCopy). A per-user folder is created
// (with its parents) on first use.
std::string DetermineProgramDir();

}  // namespace quill
