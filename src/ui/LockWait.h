#pragma once

#include <string>

#include "platform/FileSystem.h"
#include "ui/UiContext.h"

namespace quill {

// The text of the window that shows while the program waits for a file; the
// file's name stands below it.
std::string LockWaitText();

// Takes the lock of `file` (FileSystem::LockExclusive), waiting at most
// `waitMilliseconds` for another holder. While it waits, a small window says
// that the program waits and for which file, and the program's windows stay
// drawn but take no input (`mainWindowOpen`: the main window is among them).
// Closing that window ends the wait at once (kNoLock), so that the question of
// how to go on comes without the rest of the wait.
LockHandle WaitForLockVisibly(UiContext& ui, const std::string& file, int waitMilliseconds,
                              bool mainWindowOpen);

}  // namespace quill
