// Several quillstash-cli runs, and other programs, at the same list at the
// same time: every read-modify-write holds the list's lock, so no change is
// lost.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliRunner.h"

extern char** environ;

namespace quill {
namespace {

using test::NamesOf;
using test::ReadList;

// Starts quillstash-cli in `folder` without waiting for it; its output goes
// nowhere.
pid_t StartCli(const std::string& folder, const std::vector<std::string>& args) {
  std::vector<std::string> words = {QUILLSTASH_CLI_PATH};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  pid_t child = -1;
  const int error = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 ? child : -1;
}

int ExitStatusOf(pid_t child) {
  int raw = 0;
  if (::waitpid(child, &raw, 0) != child) return -1;
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

class ConcurrentWritersTest : public ::testing::Test {
 protected:
  test::TempDir work;
};

// Each run reads the list, adds its source's procedure and writes the list
// back; without the lock, the last writer's list lacks the others' records.
TEST_F(ConcurrentWritersTest, TenImportsIntoOneListAtOnceKeepAllTen) {
  for (const bool listExists : {true, false}) {
    const std::string list = work.file(listExists ? "shared.proc" : "new.proc");
    if (listExists)
      test::WriteList(list, {test::Record("Old", "", "Procedure Old()\rEndProcedure")});
    std::vector<std::string> expected =
        listExists ? std::vector<std::string>{"Old"} : std::vector<std::string>{};
    std::vector<pid_t> runs;
    for (int i = 0; i < 10; ++i) {
      const std::string name = "P" + std::to_string(i);
      test::WriteFileBytes(work.file(name + ".pb"), "Procedure " + name + "()\nEndProcedure\n");
      expected.push_back(name);
    }
    for (int i = 0; i < 10; ++i) {
      runs.push_back(StartCli(work.dir(), {"import", list, "P" + std::to_string(i) + ".pb"}));
    }
    for (const pid_t run : runs) {
      ASSERT_GT(run, 0);
      EXPECT_EQ(ExitStatusOf(run), 0);
    }
    std::vector<std::string> names = NamesOf(ReadList(list));
    std::sort(names.begin() + (listExists ? 1 : 0), names.end());
    EXPECT_EQ(names, expected) << (listExists ? "an existing list" : "a new list");
  }
}

// Another program that holds the lock (as the desktop program does while it
// writes) makes the change wait, and the change comes after its write.
TEST_F(ConcurrentWritersTest, AChangeWaitsForAnotherHolderOfTheLock) {
  const std::string list = work.file("list.proc");
  test::WriteList(list, {test::Record("Old", "", "Procedure Old()\rEndProcedure")});
  test::WriteFileBytes(work.file("new.pb"), "Procedure New()\nEndProcedure\n");
  const int held = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  const pid_t run = StartCli(work.dir(), {"import", "list.proc", "new.pb"});
  ASSERT_GT(run, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // The holder's own change, written in place while it holds the lock.
  test::WriteList(list, {test::Record("Other", "", "Procedure Other()\rEndProcedure")});
  ::close(held);

  EXPECT_EQ(ExitStatusOf(run), 0);
  EXPECT_EQ(NamesOf(ReadList(list)), (std::vector<std::string>{"Other", "New"}));
}

// A list not made yet in a folder its user may write but not list (mode 0333):
// the folder cannot be opened to lock it, so the runs lock through the user's
// own lock file of that folder and name, and none of the fifteen is lost. As
// root the mode would be ignored, so root runs the adds as the user nobody.
TEST_F(ConcurrentWritersTest, FifteenAddsIntoAFolderThatCannotBeListedKeepAllFifteen) {
  constexpr uid_t kNobody = 65534;
  const bool asRoot = ::geteuid() == 0;
  namespace fs = std::filesystem;
  fs::permissions(work.path(), fs::perms(0755));
  const std::string sources = work.file("sources");
  const std::string drop = work.file("drop");
  const std::string home = work.file("home");
  fs::create_directory(sources);
  fs::create_directory(drop);
  fs::create_directory(home);
  std::vector<std::string> expected;
  for (int i = 0; i < 15; ++i) {
    const std::string name = "P" + std::to_string(i);
    test::WriteFileBytes(sources + "/" + name + ".pb", "Procedure " + name + "()\nEndProcedure\n");
    expected.push_back(name);
  }
  if (asRoot) {
    ASSERT_EQ(::chown(drop.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chown(home.c_str(), kNobody, kNobody), 0);
  }
  fs::permissions(drop, fs::perms(0333));

  const pid_t runner = ::fork();
  if (runner == 0) {
    if (asRoot && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(90);
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
    std::vector<pid_t> runs;
    for (int i = 0; i < 15; ++i) {
      runs.push_back(
          StartCli(sources, {"add", "--all", drop + "/new.proc", "P" + std::to_string(i) + ".pb"}));
    }
    int failed = 0;
    for (const pid_t run : runs) failed += run <= 0 || ExitStatusOf(run) != 0 ? 1 : 0;
    ::_exit(failed);
  }
  EXPECT_EQ(ExitStatusOf(runner), 0);
  fs::permissions(drop, fs::perms(0755));
  std::vector<std::string> names = NamesOf(ReadList(drop + "/new.proc"));
  std::sort(names.begin(), names.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names, expected);
  // Nothing of the lock beside the list.
  EXPECT_EQ(test::NamesIn(drop), std::set<std::string>{"new.proc"});
}

}  // namespace
}  // namespace quill
