#include "app/WatchedWrites.h"

#include "app/ExternalChange.h"
#include "app/SessionFiles.h"
#include "library/ProcedureListFile.h"
#include "platform/FileLock.h"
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

}  // namespace

bool SaveLibraryDuringRun(Session& session) {
  const FileLock lock(session.files, ResolvePath(session.ProgramDir, session.ProcedureFile),
                      kDesktopLockWaitMilliseconds);
  // No list can go there: the save says why, and an unread folder is not
  // asked about as if it were a file.
  if (WhyNoListFile(session).problem != FileProblem::None) return SaveLibraryHere(session);
  if (IsUnreadListStillCurrent(session)) {
    // Nothing was collected: leaving the unread file alone loses nothing.
    if (session.LibraryProcedures.IsEmpty()) return false;
    if (AskToReplaceUnreadLibrary(session) != Answer::Yes) {
      SaveLibraryBeside(session, SaveMoment::ListSwitch);
      return false;
    }
    if (!SaveLibraryHere(session)) return false;
    session.UnreadLibraryFile.clear();
    return true;
  }
  switch (DecideLibraryWrite(session)) {
    case ShutdownWrite::Overwrite:
    case ShutdownWrite::Refresh:
      return SaveLibraryHere(session);
    case ShutdownWrite::LeaveAlone:
      return false;
    case ShutdownWrite::WriteBeside:
      SaveLibraryBeside(session, SaveMoment::ListSwitch);
      return false;
  }
  return false;
}

bool WriteSourceDuringRun(Session& session) {
  const FileLock lock(session.files, ResolvePath(session.ProgramDir, session.SourcePath),
                      kDesktopLockWaitMilliseconds);
  switch (DecideSourceWrite(session)) {
    case ShutdownWrite::Overwrite:
    case ShutdownWrite::Refresh:
      if (WriteSource(session.SourceLines, session.Env(), session.SourcePath,
                      session.SourceWrites()) == 0)
        return false;
      NoteSourceWritten(session);
      return true;
    case ShutdownWrite::LeaveAlone:
      return false;
    case ShutdownWrite::WriteBeside:
      WriteSourceBeside(session, SaveMoment::Import);
      return false;
  }
  return false;
}

}  // namespace quill
