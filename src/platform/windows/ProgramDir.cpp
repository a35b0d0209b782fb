#include <string>

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/ProgramDir.h"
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

// The program's files live beside the executable, a portable copy included.
std::string DetermineProgramDir() {
  return ExecutableFolder();
}

}  // namespace quill
