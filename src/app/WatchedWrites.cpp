#include "app/WatchedWrites.h"

#include "app/ExternalChange.h"
#include "app/StartupSafety.h"
#include "library/ProcedureListFile.h"
#include "platform/FileLock.h"
#include "platform/FileSize.h"
#include "platform/Paths.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

// The list was never read whole (it failed to load at start-up), so its
// content is nothing this run has seen.
bool IsUnreadList(Session& session) {
  return !session.LibraryBaseline.taken &&
         QueryFileSize(session.files, session.ProgramDir, session.ProcedureFile) != kNoSuchFile;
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
  if (IsUnreadList(session)) {
    if (AskToReplaceUnreadLibrary(session) == Answer::Yes) return SaveLibraryHere(session);
    SaveLibraryBeside(session);
    return false;
  }
  switch (DecideLibraryWrite(session)) {
    case ShutdownWrite::Overwrite:
      return SaveLibraryHere(session);
    case ShutdownWrite::LeaveAlone:
      return false;
    case ShutdownWrite::WriteBeside:
      SaveLibraryBeside(session);
      return false;
  }
  return false;
}

bool WriteSourceDuringRun(Session& session) {
  const FileLock lock(session.files, ResolvePath(session.ProgramDir, session.SourcePath),
                      kDesktopLockWaitMilliseconds);
  switch (DecideSourceWrite(session)) {
    case ShutdownWrite::Overwrite:
      if (WriteSource(session.SourceLines, session.Env(), session.SourcePath) == 0) return false;
      NoteSourceWritten(session);
      return true;
    case ShutdownWrite::LeaveAlone:
      return false;
    case ShutdownWrite::WriteBeside:
      WriteSourceBeside(session);
      return false;
  }
  return false;
}

}  // namespace quill
