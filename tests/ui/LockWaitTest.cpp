// While the desktop program waits for a file that another program keeps
// locked, the person sees that it waits and for which file, and the windows
// stay drawn.

#include "ui/LockWait.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/Session.h"
#include "support/FaultyFileSystem.h"
#include "ui/ControlIds.h"
#include "ui/MainWindow.h"
#include "ui/scripted/ScriptedToolkit.h"

namespace quill {
namespace {

// The locks come as scripted: kNoLock while another program holds the file.
class ScriptedLocks : public test::FaultyFileSystem {
 public:
  // Notes the wait asked for, then hands out the next scripted answer. With the script used up the
  // lock comes at once, so a test that sets no locks meets a free file.
  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override {
    (void)path;
    waits.push_back(waitMilliseconds);
    if (locks.empty()) return kHeld;
    const LockHandle next = locks.front();
    locks.pop_front();
    return next;
  }
  // Has to differ from kNoLock, or the tests could not tell a lock won from a wait given up.
  static constexpr LockHandle kHeld = 7;
  std::deque<LockHandle> locks;
  std::vector<int> waits;
};

class LockWaitTest : public ::testing::Test {
 protected:
  // EXPECT, since the ASSERT macros return from their function and cannot be used in a
  // constructor.
  LockWaitTest() { EXPECT_TRUE(OpenMainWindow(ui)); }
  void TearDown() override { EXPECT_EQ(scriptErrors, std::vector<std::string>{}); }

  // Declared ahead of the toolkit, whose callback writes into it: members are built in this order
  // and destroyed in reverse.
  std::vector<std::string> scriptErrors;
  ScriptedToolkit toolkit{[this](const std::string& error) { scriptErrors.push_back(error); }};
  ScriptedLocks files;
  Session session{toolkit, files};
  UiContext ui{session, toolkit};
};

TEST_F(LockWaitTest, TheWaitSaysForWhichFileAndEndsWhenTheLockComes) {
  const std::string file = "/p/Procedures.proc";
  files.locks = {kNoLock, kNoLock, ScriptedLocks::kHeld};
  ScriptedWindow shownWindow;
  std::string shownText;
  bool mainEnabled = true;
  // Runs while the wait is on and keeps copies, because the wait window is closed and the main
  // window enabled again once the call returns.
  toolkit.QueueAction([&] {
    shownWindow = toolkit.Window(LockWaitWindow);
    shownText = toolkit.Control(LockWaitLabel).text + " " + toolkit.Control(LockWaitFileLabel).text;
    mainEnabled = toolkit.Window(MainWindow).enabled;
  });
  // One timeout for each of the two refused tries; the third try gets the lock.
  toolkit.QueueTimeout();
  toolkit.QueueTimeout();

  EXPECT_EQ(WaitForLockVisibly(ui, file, 10000, true), ScriptedLocks::kHeld);

  EXPECT_EQ(shownWindow.open, true);
  EXPECT_EQ(shownWindow.title, "Warten auf eine Datei");
  EXPECT_EQ(shownText,
            "Quillstash wartet auf eine Datei, die ein anderes Programm gerade bearbeitet: "
            "\"/p/Procedures.proc\"");
  EXPECT_EQ(mainEnabled, false);
  EXPECT_EQ(toolkit.Window(LockWaitWindow).open, false);
  EXPECT_EQ(toolkit.Window(MainWindow).enabled, true);
  // Never one long block: the windows are drawn between the tries.
  ASSERT_EQ(toolkit.TimedWaits().size(), 2u);
  for (const int wait : toolkit.TimedWaits()) EXPECT_LE(wait, 100);
  // Three tries, each asking for the lock without waiting. The time passes in the toolkit's timed
  // waits, which can draw the windows.
  EXPECT_EQ(files.waits, (std::vector<int>{0, 0, 0}));
}

TEST_F(LockWaitTest, ClosingTheWaitWindowEndsTheWaitAndALockAtOnceShowsNothing) {
  // Enough refusals that the close comes before any lock does: an empty queue would hand out
  // kHeld.
  files.locks = {kNoLock, kNoLock, kNoLock};
  toolkit.QueueTimeout();
  toolkit.QueueClose(LockWaitWindow);
  EXPECT_EQ(WaitForLockVisibly(ui, "/p/list.proc", 10000, true), kNoLock);
  EXPECT_EQ(toolkit.Window(LockWaitWindow).open, false);

  files.locks = {};
  // The open flag would be false even if the window had come and gone within the call, so the
  // order number of its last opening is compared instead.
  const int opened = toolkit.Window(LockWaitWindow).openOrder;
  EXPECT_EQ(WaitForLockVisibly(ui, "/p/list.proc", 10000, true), ScriptedLocks::kHeld);
  EXPECT_EQ(toolkit.Window(LockWaitWindow).openOrder, opened);
}

}  // namespace
}  // namespace quill
