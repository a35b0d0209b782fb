#include "ui/LockWait.h"

#include <algorithm>
#include <chrono>

#include "ui/ControlIds.h"
#include "ui/Toolkit.h"

namespace quill {
namespace {

constexpr int kWidth = 520;
constexpr int kHeight = 56;
// How often the lock is tried again while the windows are kept drawn.
constexpr int kPollMilliseconds = 100;

// What is clicked elsewhere while the program waits would wait for the lock
// too: the other windows take no input meanwhile.
void EnableOtherWindows(UiContext& ui, bool mainWindowOpen, bool enabled) {
  if (mainWindowOpen) ui.toolkit.EnableWindow(MainWindow, enabled);
  if (ui.search.open) ui.toolkit.EnableWindow(SearchWindow, enabled);
}

}  // namespace

std::string LockWaitText() {
  return "Quillstash wartet auf eine Datei, die ein anderes Programm gerade bearbeitet:";
}

LockHandle WaitForLockVisibly(UiContext& ui, const std::string& file, int waitMilliseconds,
                              bool mainWindowOpen) {
  FileSystem& files = ui.session.files;
  LockHandle lock = files.LockExclusive(file, 0);
  if (lock != kNoLock || waitMilliseconds <= 0) return lock;

  Toolkit& toolkit = ui.toolkit;
  EnableOtherWindows(ui, mainWindowOpen, false);
  const bool shown = toolkit.OpenWindow(LockWaitWindow, kWidth, kHeight, "Warten auf eine Datei",
                                        kSystemMenu | kWindowCentered);
  if (shown) {
    // Two lines: the file's name has a line of its own.
    toolkit.CreateLabel(LockWaitLabel, {10, 8, kWidth - 20, 18}, LockWaitText(), false);
    toolkit.CreateLabel(LockWaitFileLabel, {10, 30, kWidth - 20, 18}, "\"" + file + "\"", false);
    toolkit.PaintNow();
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMilliseconds);
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    const Event event =
        toolkit.WaitEventFor(static_cast<int>(std::min<std::int64_t>(left, kPollMilliseconds)));
    lock = files.LockExclusive(file, 0);
    if (lock != kNoLock) break;
    if (event.kind == EventKind::CloseRequest && event.window == LockWaitWindow) break;
  }
  EnableOtherWindows(ui, mainWindowOpen, true);
  if (shown) toolkit.CloseWindow(LockWaitWindow);
  return lock;
}

}  // namespace quill
