/*
 * Checks the resources linked into the built program without running it: first the icon and
 * manifest through a module handle, then the version strings, which are read from the file by path
 * into a buffer and looked up there by name.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/win32/WindowsApi.h"

namespace quill {
namespace {

// The built quillstash.exe, as Wine reaches the build tree.
std::wstring ProgramPath() {
  std::wstring path = L"Z:";
  for (const char character : std::string(QUILLSTASH_PROGRAM_PATH)) {
    path += character == '/' ? L'\\' : static_cast<wchar_t>(character);
  }
  return path;
}

// Returns an empty string for a missing name. The length counts the closing NUL, hence the minus
// one, which would wrap around at zero.
std::wstring VersionText(const std::vector<char>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring key = std::wstring(L"\\StringFileInfo\\040704E4\\") + name;
  if (!::VerQueryValueW(info.data(), key.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(ProgramResources, TheProgramCarriesItsIconItsManifestAndItsVersion) {
  const std::wstring program = ProgramPath();
  HMODULE image = ::LoadLibraryExW(program.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  // Must stop here, since FindResourceW takes a null module to mean the test program itself.
  ASSERT_NE(image, nullptr) << "cannot open " << std::string(QUILLSTASH_PROGRAM_PATH);
  // The icon the window class loads for the title bar and the taskbar.
  EXPECT_NE(::FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)),
            nullptr);  // RT_GROUP_ICON
  // Loaded without LR_SHARED, so the test owns the icon and destroys it.
  HICON icon = static_cast<HICON>(::LoadImageW(image, MAKEINTRESOURCEW(1), IMAGE_ICON, 32, 32, 0));
  EXPECT_NE(icon, nullptr);
  if (icon != nullptr) ::DestroyIcon(icon);
  EXPECT_NE(::FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)),
            nullptr);  // RT_MANIFEST
  ::FreeLibrary(image);

  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &ignored);
  ASSERT_GT(size, 0u);
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
  EXPECT_EQ(VersionText(info, L"ProductName"), L"Quillstash");
  // The empty wide literal makes the narrow macro text joined to it wide.
  EXPECT_EQ(VersionText(info, L"ProductVersion"), L"" QUILLSTASH_VERSION_TEXT);
  EXPECT_EQ(VersionText(info, L"OriginalFilename"), L"quillstash.exe");
  EXPECT_NE(VersionText(info, L"FileDescription"), L"");
}

}  // namespace
}  // namespace quill
