#include "platform/windows/LongPaths.h"

#include "platform/windows/WindowsHeaders.h"

#include "platform/windows/WideText.h"

namespace quill {
namespace {

// A folder may be created only while its path leaves room for an 8.3 name
// below it, twelve characters short of MAX_PATH.
constexpr std::size_t kShortPathLimit = MAX_PATH - 12;

bool StartsWith(std::wstring_view text, std::wstring_view start) {
  return text.substr(0, start.size()) == start;
}

// The path with "." and ".." resolved, "/" turned into "\" and the current
// folder in front of a relative one: "\\?\" passes everything on as written.
std::wstring FullPath(const std::wstring& path) {
  const DWORD needed = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (needed == 0) return path;
  std::wstring full(needed, L'\0');
  const DWORD length = ::GetFullPathNameW(path.c_str(), needed, full.data(), nullptr);
  if (length == 0 || length >= needed) return path;
  full.resize(length);
  return full;
}

}  // namespace

std::wstring FileSystemPath(std::string_view path) {
  std::wstring wide = WideFromText(path);
  if (wide.size() < kShortPathLimit || StartsWith(wide, L"\\\\?\\") ||
      StartsWith(wide, L"\\\\.\\")) {
    return wide;
  }
  const std::wstring full = FullPath(wide);
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  return L"\\\\?\\" + full;
}

}  // namespace quill
