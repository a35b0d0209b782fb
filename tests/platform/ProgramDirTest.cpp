#include "platform/ProgramDir.h"

#include <gtest/gtest.h>

#include <errno.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace quill {
namespace {

TEST(ChooseProgramDir, KeepsAWritableExecutableFolderElsePicksTheUserFolder) {
  struct Case {
    const char* name;
    std::string executableFolder;
    bool writable;
    std::string xdgConfigHome;
    std::string home;
    std::string programDir;
  };
  const Case cases[] = {
      {"portable copy", "/opt/quill/", true, "/home/anna/.cfg", "/home/anna", "/opt/quill/"},
      {"system install, XDG set", "/usr/bin/", false, "/home/anna/.cfg", "/home/anna",
       "/home/anna/.cfg/quillstash/"},
      {"XDG with trailing slash", "/usr/bin/", false, "/home/anna/.cfg/", "/home/anna",
       "/home/anna/.cfg/quillstash/"},
      {"XDG unset or empty", "/usr/bin/", false, "", "/home/anna",
       "/home/anna/.config/quillstash/"},
      {"XDG relative", "/usr/bin/", false, "cfg", "/home/anna", "/home/anna/.config/quillstash/"},
      {"home with trailing slash", "/usr/bin/", false, "", "/home/anna/",
       "/home/anna/.config/quillstash/"},
      {"unknown executable folder", "", true, "", "/home/anna", "/home/anna/.config/quillstash/"},
      {"no usable home", "/usr/bin/", false, "", "", "/usr/bin/"},
      {"relative home", "/usr/bin/", false, "", "anna", "/usr/bin/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseProgramDir(c.executableFolder, c.writable, c.xdgConfigHome, c.home),
              c.programDir)
        << c.name;
  }
}

TEST(ChooseWindowsProgramDir, KeepsAWritableExecutableFolderElsePicksTheUsersAppData) {
  struct Case {
    const char* name;
    std::string executableFolder;
    bool writable;
    std::string appData;
    std::string programDir;
  };
  const Case cases[] = {
      {"portable copy", "D:\\Tools\\Quillstash\\", true, "C:\\Users\\anna\\AppData\\Roaming",
       "D:\\Tools\\Quillstash\\"},
      {"under Program Files", "C:\\Program Files\\Quillstash\\", false,
       "C:\\Users\\anna\\AppData\\Roaming", "C:\\Users\\anna\\AppData\\Roaming\\Quillstash\\"},
      {"app data with a backslash", "C:\\Program Files\\Quillstash\\", false,
       "C:\\Users\\anna\\AppData\\Roaming\\", "C:\\Users\\anna\\AppData\\Roaming\\Quillstash\\"},
      {"unknown executable folder", "", true, "C:\\Users\\anna\\AppData\\Roaming",
       "C:\\Users\\anna\\AppData\\Roaming\\Quillstash\\"},
      {"no app data", "C:\\Program Files\\Quillstash\\", false, "",
       "C:\\Program Files\\Quillstash\\"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseWindowsProgramDir(c.executableFolder, c.writable, c.appData), c.programDir)
        << c.name;
  }
}

#ifndef _WIN32
TEST(ExecutableFolder, HoldsTheRunningTestProgram) {
  const std::string folder = ExecutableFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  EXPECT_EQ(std::filesystem::is_regular_file(folder + program_invocation_short_name), true);
}

TEST(DetermineProgramDir, GivesAnExistingFolderEndingInSlash) {
  const std::string folder = DetermineProgramDir();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  std::error_code error;
  EXPECT_EQ(std::filesystem::is_directory(folder, error), true) << error.message();
}
#endif

#ifdef _WIN32
// The test program's own folder, in the build tree, is writable: a portable
// copy keeps its files beside itself.
TEST(DetermineProgramDir, KeepsAWritableExecutableFolder) {
  const std::string folder = DetermineProgramDir();
  EXPECT_EQ(folder, ExecutableFolder());
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '\\');
}
#endif

}  // namespace
}  // namespace quill
