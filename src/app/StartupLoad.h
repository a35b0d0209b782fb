#pragma once

#include <thread>

#include "app/HeldMessages.h"
#include "app/MainThreadErrands.h"
#include "app/Session.h"
#include "app/SessionFiles.h"

namespace quill {

// Start-up's loading of both files on threads of their own, so that the main
// thread builds the main window meanwhile. The steps keep the order of a
// start-up on one thread: the source is read and checked first; only then is
// it cut into lines and scanned, while the procedure list is read and parsed
// beside it (neither touches what the other reads or fills). What they say
// reaches the person on the main thread in that order: the read's messages as
// soon as it ended, the scan's and then the list's once both ended. A wait for
// a file's lock that another program holds, which shows a window, is done on
// the main thread for them.
class StartupLoad {
 public:
  struct Outcome {
    // False when the source could not be read (its message said so): nothing
    // else was loaded, and the program ends without writing anything.
    bool sourceRead = false;
    // False when the scan stopped at an unclosed procedure.
    bool scanned = false;
  };

  // Starts loading session.SourcePath and then session.ProcedureFile.
  StartupLoad(Session& session, StartupGuards& guards);
  // Waits for the loading, should Finish not have been called.
  ~StartupLoad();
  StartupLoad(const StartupLoad&) = delete;
  StartupLoad& operator=(const StartupLoad&) = delete;

  // On the main thread, once its own work is done: does what the loading
  // hands over until it has ended, then says what it held. Once.
  Outcome Finish();

 private:
  void LoadSource();
  void WaitForTheLoading();
  // The reads from now on tell `held` of a rewrite they finished, and wait for
  // a lock on the main thread.
  void TellFinishedRewritesOn(Dialogs& held);

  Session& session_;
  StartupGuards& guards_;
  MainThreadErrands errands_;
  HeldMessages scanMessages_;
  HeldMessages libraryMessages_;
  Outcome outcome_;
  std::thread source_;
  // Started by the source's thread once the read succeeded.
  std::thread library_;
};

// Tells `dialogs` of a rewrite of another run that a read finished: the file
// holds that run's new text, not what the person may remember. The reads wait
// for a lock as the session does.
void TellFinishedRewrites(Session& session, Dialogs& dialogs);

}  // namespace quill
