#pragma once

#include <string>

namespace quill {

// The folder of the running executable, ending in the folder separator; ""
// when the system does not tell.
std::string ExecutableFolder();

// Where the program keeps its files. A writable executable folder is kept, so
// a portable copy holds everything beside itself; otherwise (a system-wide
// install) the per-user folder $XDG_CONFIG_HOME/quillstash/, or
// ~/.config/quillstash/ when XDG_CONFIG_HOME is unset, empty or relative.
// Without a usable home either, the executable folder is all there is.
std::string ChooseProgramDir(const std::string& executableFolder, bool folderWritable,
                             const std::string& xdgConfigHome, const std::string& home);

// The same choice on Windows: a writable executable folder is kept; otherwise
// (installed under Program Files) the per-user folder `appData`\Quillstash\,
// `appData` being the user's roaming application data folder. Without one,
// the executable folder is all there is.
std::string ChooseWindowsProgramDir(const std::string& executableFolder, bool folderWritable,
                                    const std::string& appData);

// ChooseProgramDir (ChooseWindowsProgramDir on Windows) for this process and its environment; a
// per-user folder is created (with its parents) on first use.
std::string DetermineProgramDir();

}  // namespace quill
