/*
 * The constructor starts a thread that reads the source; only if that read succeeds does this
 * thread start a second one for the procedure list, and then it goes on to split and scan the
 * source itself. Both threads count themselves in errands_, which Finish or the destructor serves
 * on the main thread until the loading is over. Messages are collected in HeldMessages on the way,
 * and the session's recovery callbacks are pointed at the collector of the current step.
 */
#include "app/StartupLoad.h"

#include <string>
#include <utility>

#include "app/ExternalChange.h"
#include "platform/Prompts.h"
#include "platform/RecoveryFile.h"
#include "source/ProcedureScanner.h"

namespace quill {

void TellFinishedRewrites(Session& session, Dialogs& dialogs) {
  RecoveryPolicy& recovery = session.files.recovery;
  recovery.lockWaitMilliseconds = session.lockWaitMilliseconds;
  recovery.waitForLock = session.waitForLock;
  recovery.onFinished = [&dialogs](const std::string& file) {
    AskUser(dialogs, "Datei fertig geschrieben", FinishedRewriteText(file), Buttons::Ok,
            Icon::Information);
  };
}

StartupLoad::StartupLoad(Session& session, StartupGuards& guards)
    : session_(session), guards_(guards) {
  // Counted before the thread exists: counted inside it, Serve could begin first and find no
  // worker to wait for.
  errands_.WorkerStarts();
  source_ = std::thread([this] {
    LoadSource();
    errands_.WorkerEnds();
  });
}

StartupLoad::~StartupLoad() {
  WaitForTheLoading();
}

void StartupLoad::TellFinishedRewritesOn(Dialogs& held) {
  TellFinishedRewrites(session_, held);
  if (!session_.waitForLock) return;
  // Replaces the direct wait that TellFinishedRewrites has just set. The errand fills `lock` by
  // reference, so this relies on Run returning only after the main thread has done it.
  session_.files.recovery.waitForLock = [this](const std::string& target, int waitMilliseconds) {
    LockHandle lock = kNoLock;
    errands_.Run([&] { lock = session_.waitForLock(target, waitMilliseconds); });
    return lock;
  };
}

void StartupLoad::LoadSource() {
  HeldMessages readMessages;
  TellFinishedRewritesOn(readMessages);
  std::string bytes;
  outcome_.sourceRead = ReadSourceForRun(session_, guards_, bytes, readMessages);
  // Before anything that the later steps say or show.
  if (!readMessages.IsEmpty()) errands_.Run([&] { readMessages.ShowOn(session_.dialogs); });
  if (!outcome_.sourceRead) return;

  // readMessages dies with this function while the list's thread may still run, so the callbacks
  // move to a member first, before that thread can use them.
  TellFinishedRewritesOn(libraryMessages_);
  // Counted while the source's thread still counts too, so the number of workers cannot touch zero
  // between the two.
  errands_.WorkerStarts();
  library_ = std::thread([this] {
    LoadLibraryForRun(session_, guards_, libraryMessages_);
    errands_.WorkerEnds();
  });
  SplitWatchedSource(session_, std::move(bytes));
  outcome_.scanned = ScanProcedures(session_.SourceLines, session_.SourceProcedures,
                                    kScanIntoSource, scanMessages_, session_.SourceSyntax);
}

void StartupLoad::WaitForTheLoading() {
  // Serving comes before joining: a worker waiting for its errand would never end if the main
  // thread already sat in join.
  errands_.Serve();
  if (source_.joinable()) source_.join();
  // Its thread was started, if at all, before the source's thread ended.
  if (library_.joinable()) library_.join();
}

StartupLoad::Outcome StartupLoad::Finish() {
  WaitForTheLoading();
  // The callbacks set during loading refer to this object and its collectors, so the session gets
  // its own dialogs and lock wait back before the object goes.
  TellFinishedRewrites(session_, session_.dialogs);
  scanMessages_.ShowOn(session_.dialogs);
  libraryMessages_.ShowOn(session_.dialogs);
  return outcome_;
}

}  // namespace quill
