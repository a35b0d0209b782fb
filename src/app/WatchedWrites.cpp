#include "app/WatchedWrites.h"

#include "app/ExternalChange.h"
#include "app/FailedSave.h"
#include "app/StartupSafety.h"
#include "library/ProcedureListFile.h"
#include "platform/Paths.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

// The list failed to load at start-up and is still the one the library would
// be saved into, so its content is nothing this run has seen.
bool IsUnreadListStillCurrent(const Session& session) {
  return !session.UnreadLibraryFile.empty() && session.ProcedureFile == session.UnreadLibraryFile;
}

bool SaveLibraryHere(Session& session) {
  if (SaveProcedureList(session.LibraryProcedures, session.Env(), session.ProcedureFile) == 0) {
    return false;
  }
  NoteLibraryWritten(session);
  return true;
}

RunSave FromChoice(FailedSaveChoice choice) {
  return choice == FailedSaveChoice::GoBack ? RunSave::KeepWork : RunSave::Done;
}

RunSave FromLock(LockedWrite outcome) {
  return outcome == LockedWrite::SavedElsewhere ? RunSave::Done : RunSave::KeepWork;
}

RunSave SaveLibraryOrOffer(Session& session) {
  if (SaveLibraryHere(session)) return RunSave::Written;
  return FromChoice(OfferWayOutDuringRun(session, session.ProcedureFile, UnsavedLibrary(session)));
}

}  // namespace

RunSave SaveLibraryDuringRun(Session& session) {
  const WriteLock lock(session, session.ProcedureFile, UnsavedLibrary(session));
  if (lock.outcome() != LockedWrite::Go) return FromLock(lock.outcome());
  if (IsUnreadListStillCurrent(session)) {
    // Nothing was collected: leaving the unread file alone loses nothing.
    if (session.LibraryProcedures.IsEmpty()) return RunSave::Done;
    if (AskToReplaceUnreadLibrary(session) != Answer::Yes) {
      return SaveLibraryBeside(session) ? RunSave::Done : RunSave::KeepWork;
    }
    const RunSave saved = SaveLibraryOrOffer(session);
    if (saved == RunSave::Written) session.UnreadLibraryFile.clear();
    return saved;
  }
  switch (DecideLibraryWrite(session)) {
    case ShutdownWrite::Overwrite:
      return SaveLibraryOrOffer(session);
    case ShutdownWrite::LeaveAlone:
      return RunSave::Done;
    case ShutdownWrite::WriteBeside:
      return SaveLibraryBeside(session) ? RunSave::Done : RunSave::KeepWork;
  }
  return RunSave::KeepWork;
}

RunSave WriteSourceDuringRun(Session& session) {
  const WriteLock lock(session, session.SourcePath, UnsavedSource(session));
  if (lock.outcome() != LockedWrite::Go) return FromLock(lock.outcome());
  switch (DecideSourceWrite(session)) {
    case ShutdownWrite::Overwrite:
      // The text stays loaded, and shutdown writes it again, with its way out.
      if (WriteSource(session.SourceLines, session.Env(), session.SourcePath) == 0) {
        return RunSave::KeepWork;
      }
      NoteSourceWritten(session);
      return RunSave::Written;
    case ShutdownWrite::LeaveAlone:
      return RunSave::Done;
    case ShutdownWrite::WriteBeside:
      WriteSourceBeside(session);
      return RunSave::Done;
  }
  return RunSave::KeepWork;
}

}  // namespace quill
