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
    std::string userFolder;
    std::string programDir;
  };
  const Case cases[] = {
      {"portable copy", "/opt/quill/", true, "/home/anna/.local/share/quillstash/", "/opt/quill/"},
      {"system install", "/usr/bin/", false, "/home/anna/.local/share/quillstash/",
       "/home/anna/.local/share/quillstash/"},
      {"unknown executable folder", "", true, "/home/anna/.local/share/quillstash/",
       "/home/anna/.local/share/quillstash/"},
      {"no user folder", "/usr/bin/", false, "", "/usr/bin/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseProgramDir(c.executableFolder, c.writable, c.userFolder), c.programDir)
        << c.name;
  }
}

TEST(UserFolders, FollowTheXdgVariablesElseTheHomeFolder) {
  struct Case {
    const char* name;
    std::string variable;
    std::string home;
    std::string dataFolder;
    std::string configFolder;
  };
  const Case cases[] = {
      {"variable set", "/home/anna/xdg", "/home/anna", "/home/anna/xdg/quillstash/",
       "/home/anna/xdg/quillstash/"},
      {"variable with trailing slash", "/home/anna/xdg/", "/home/anna",
       "/home/anna/xdg/quillstash/", "/home/anna/xdg/quillstash/"},
      {"variable unset or empty", "", "/home/anna", "/home/anna/.local/share/quillstash/",
       "/home/anna/.config/quillstash/"},
      {"variable relative", "xdg", "/home/anna/", "/home/anna/.local/share/quillstash/",
       "/home/anna/.config/quillstash/"},
      {"no usable home", "", "anna", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DataUserFolder(c.variable, c.home), c.dataFolder) << c.name;
    EXPECT_EQ(ConfigUserFolder(c.variable, c.home), c.configFolder) << c.name;
  }
}

TEST(ChooseUserFolder, KeepsAConfigurationFolderThatAlreadyHoldsTheFiles) {
  const std::string data = "/home/anna/.local/share/quillstash/";
  const std::string config = "/home/anna/.config/quillstash/";
  EXPECT_EQ(ChooseUserFolder(data, config, false), data);
  EXPECT_EQ(ChooseUserFolder(data, config, true), config);
  EXPECT_EQ(ChooseUserFolder(data, "", true), data);
}

TEST(ChooseProgramDir, OnWindowsKeepsAWritableExecutableFolderElsePicksTheUsersAppData) {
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
    EXPECT_EQ(ChooseProgramDir(c.executableFolder, c.writable, AppDataUserFolder(c.appData)),
              c.programDir)
        << c.name;
  }
}

// A per-user install is writable, yet its uninstaller removes the folder:
// the lists and settings belong in the user's folder, except where an older
// install already keeps them beside the program.
TEST(IsInstalledCopy, BesideTheUninstallerUnlessTheFilesAreAlreadyThere) {
  EXPECT_TRUE(IsInstalledCopy(true, false));
  EXPECT_FALSE(IsInstalledCopy(true, true));
  EXPECT_FALSE(IsInstalledCopy(false, false));
  EXPECT_FALSE(IsInstalledCopy(false, true));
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
