#include "app/WatchedWrites.h"

#include "app/ExternalChange.h"
#include "app/FailedSave.h"
#include "app/SessionFiles.h"
#include "app/WriteLock.h"
#include "platform/FileFailure.h"
#include "platform/Paths.h"

namespace quill {
namespace {

// The list failed to load at start-up and is still the one the library would
// be saved into, so its content is nothing this run has seen.
bool IsUnreadListStillCurrent(const Session& session) {
  return !session.UnreadLibraryFile.empty() && session.ProcedureFile == session.UnreadLibraryFile;
}

RunSave FromFate(WorkFate fate) {
  return fate == WorkFate::KeptBack ? RunSave::KeptBack : RunSave::MovedOn;
}

// Without the lock only a save elsewhere, or nothing at stake, lets the run go
// on: leaving the file (or closing the question) keeps the work loaded.
RunSave FromLock(LockedWrite outcome) {
  switch (outcome) {
    case LockedWrite::SavedElsewhere:
    case LockedWrite::NotNeeded:
      return RunSave::MovedOn;
    case LockedWrite::Go:
    case LockedWrite::LeftAlone:
    case LockedWrite::NoAnswer:
      break;
  }
  return RunSave::KeptBack;
}

// One message per failure: the way out says why.
RunSave SaveLibraryHere(Session& session) {
  std::string why;
  if (!WriteLibraryTo(session, session.ProcedureFile, why)) {
    return FromFate(OfferWayOut(session, session.ProcedureFile,
                                UnsavedLibrary(session, SaveMoment::ListSwitch), why));
  }
  NoteLibraryWritten(session);
  return RunSave::Written;
}

}  // namespace

RunSave SaveLibraryDuringRun(Session& session) {
  const WriteLock lock(session, session.ProcedureFile,
                       UnsavedLibrary(session, SaveMoment::ListSwitch),
                       [&session] { return IsLibraryWorkAtStake(session); });
  if (lock.outcome() != LockedWrite::Go) return FromLock(lock.outcome());
  // No list can go there: said as the reason, and an unread folder is not
  // asked about as if it were a file. An empty library loses nothing.
  if (const FileFailure noFile = WhyNoListFile(session); noFile.problem != FileProblem::None) {
    if (session.LibraryProcedures.IsEmpty()) return RunSave::MovedOn;
    return FromFate(OfferWayOut(session, session.ProcedureFile,
                                UnsavedLibrary(session, SaveMoment::ListSwitch),
                                ReasonParagraph(noFile)));
  }
  if (IsUnreadListStillCurrent(session)) {
    // Nothing was collected: leaving the unread file alone loses nothing.
    if (session.LibraryProcedures.IsEmpty()) return RunSave::MovedOn;
    if (AskToReplaceUnreadLibrary(session) != Answer::Yes) {
      return FromFate(SaveLibraryBeside(session, SaveMoment::ListSwitch));
    }
    const RunSave saved = SaveLibraryHere(session);
    if (saved == RunSave::Written) session.UnreadLibraryFile.clear();
    return saved;
  }
  std::string why;
  switch (DecideLibraryWrite(session)) {
    case ShutdownWrite::Overwrite:
      return SaveLibraryHere(session);
    case ShutdownWrite::Refresh:
      // The run's library is as read: a failure loses nothing.
      if (!WriteLibraryTo(session, session.ProcedureFile, why)) return RunSave::MovedOn;
      NoteLibraryWritten(session);
      return RunSave::Written;
    case ShutdownWrite::LeaveAlone:
      return RunSave::MovedOn;
    case ShutdownWrite::WriteBeside:
      return FromFate(SaveLibraryBeside(session, SaveMoment::ListSwitch));
  }
  return RunSave::MovedOn;
}

RunSave WriteSourceDuringRun(Session& session) {
  const WriteLock lock(session, session.SourcePath, UnsavedSource(session, SaveMoment::Import),
                       [&session] { return IsSourceWorkAtStake(session); });
  if (lock.outcome() != LockedWrite::Go) return FromLock(lock.outcome());
  std::string why;
  switch (DecideSourceWrite(session)) {
    case ShutdownWrite::Overwrite:
      if (!WriteSourceTo(session, session.SourcePath, why)) {
        return FromFate(OfferWayOut(session, session.SourcePath,
                                    UnsavedSource(session, SaveMoment::Import), why));
      }
      NoteSourceWritten(session);
      return RunSave::Written;
    case ShutdownWrite::Refresh:
      if (!WriteSourceTo(session, session.SourcePath, why)) return RunSave::MovedOn;
      NoteSourceWritten(session);
      return RunSave::Written;
    case ShutdownWrite::LeaveAlone:
      return RunSave::MovedOn;
    case ShutdownWrite::WriteBeside:
      return FromFate(WriteSourceBeside(session, SaveMoment::Import));
  }
  return RunSave::MovedOn;
}

}  // namespace quill
