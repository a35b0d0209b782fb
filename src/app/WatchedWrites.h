#pragma once

#include "app/Session.h"

namespace quill {

// The writes of a file that the run read, made while the program runs rather
// than at shutdown: each first checks that the file is still what the run
// read (the outside-change guard) and asks the same questions as shutdown,
// with the same way out of writing the run's text under a free name. Each
// holds the file's lock while it checks and writes, so that a quillstash-cli
// run cannot change it in between.

// How long the desktop program waits for another program's lock on a file it
// reads (Session::lockWaitMilliseconds is the wait of its writes).
inline constexpr int kDesktopLockWaitMilliseconds = 10000;

// What a save during the run came to.
enum class RunSave {
  // Written into the file (the save is then the run's own).
  Written,
  // The work went into another file (a free sibling name, or one the user
  // named), or there was nothing to write, or the user let it go.
  Done,
  // The user went back, or the box was closed: the work stays as it is, in
  // memory only, and nothing may replace it (the list switch loads nothing).
  KeepWork,
};

// Saves the library into ProcedureFile when the user switches lists. A file
// that could not be read when it was loaded is replaced only when the user
// agrees. The lock held by another program past the wait, and a failed write,
// each get their question (FailedSave.h).
RunSave SaveLibraryDuringRun(Session& session);

// Rewrites the source from SourceLines (the import's holding file when the
// source lies in ProgramDir), with the same care.
RunSave WriteSourceDuringRun(Session& session);

}  // namespace quill
