#include "platform/IdeToolsFile.h"

#include <cstdlib>
#include <string_view>

#include "platform/windows/WideText.h"

namespace quill {

std::string DefaultIdeToolsFile() {
  const wchar_t* appData = ::_wgetenv(L"APPDATA");
  if (appData == nullptr || *appData == L'\0') return {};
  std::string folder = TextFromWide(std::wstring_view(appData));
  if (folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder + "PureBasic\\Tools.prefs";
}

}  // namespace quill
