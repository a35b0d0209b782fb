#include "app/SessionFiles.h"

#include "app/ExternalChange.h"
#include "app/FailedSave.h"
#include "app/SessionEndNote.h"
#include "library/ProcedureListFile.h"
#include "platform/FileSize.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

bool IsUnreadLibraryStillCurrent(const Session& session) {
  return !session.UnreadLibraryFile.empty() && session.ProcedureFile == session.UnreadLibraryFile;
}

constexpr std::string_view kProcedureListFilter =
    "Prozeduren-Listen (*.proc)|*.proc|Alle Dateien (*.*)|*.*";
constexpr std::string_view kSourceFilter =
    "PureBasic-Datei (*.pb)|*.pb|PB Include-Datei (*.pbi)|*.pbi|Alle Dateien (*.*)|*.*";

// Shutdown's write of the library; a failure is not the end of the work, and
// it is said once, in the offer.
void SaveLibraryOrOffer(Session& session, const std::string& path) {
  std::string why;
  if (WriteLibraryTo(session, path, why)) return;
  OfferToSaveElsewhere(session, path, UnsavedLibrary(session, SaveMoment::Exit), why);
}

void WriteSourceOrOffer(Session& session, const std::string& path) {
  std::string why;
  if (WriteSourceTo(session, path, why)) return;
  OfferToSaveElsewhere(session, path, UnsavedSource(session, SaveMoment::Exit), why);
}

// A list that another program changed meanwhile is replaced only as the user
// decides.
void SaveLibraryUnlessChangedElsewhere(Session& session) {
  std::string why;
  switch (DecideLibraryWrite(session)) {
    case ShutdownWrite::Overwrite:
      SaveLibraryOrOffer(session, session.ProcedureFile);
      return;
    case ShutdownWrite::Refresh:
      WriteLibraryTo(session, session.ProcedureFile, why);
      return;
    case ShutdownWrite::LeaveAlone:
      return;
    case ShutdownWrite::WriteBeside:
      SaveLibraryBeside(session, SaveMoment::Exit);
      return;
  }
}

// The part of a file name from its last point on (".pb", ".proc"), which a
// sibling name keeps at its end; "" when the name has none.
std::string_view ExtensionOf(std::string_view path) {
  const auto name = path.find_last_of("/\\") + 1;
  const auto dot = path.rfind('.');
  if (dot == std::string_view::npos || dot <= name) return {};
  return path.substr(dot);
}

}  // namespace

bool WriteLibraryTo(Session& session, const std::string& path, std::string& why) {
  return WriteProcedureList(session.LibraryProcedures, session.Env(), path, why);
}

bool WriteSourceTo(Session& session, const std::string& path, std::string& why) {
  if (WriteSource(session.SourceLines, session.Env(), path, session.SourceWrites()) != 0) {
    return true;
  }
  why = LastFailureReason(session);
  return false;
}

UnsavedWork UnsavedLibrary(Session& session, SaveMoment moment) {
  return {"Die Prozeduren-Liste",
          "die Prozeduren-Liste",
          "Prozeduren-Liste speichern unter...",
          kProcedureListFilter,
          [&session](const std::string& path, std::string& why) {
            return WriteLibraryTo(session, path, why);
          },
          moment};
}

UnsavedWork UnsavedSource(Session& session, SaveMoment moment) {
  return {"Der Quelltext",
          "den Quelltext",
          "Quelltext speichern unter...",
          kSourceFilter,
          [&session](const std::string& path, std::string& why) {
            return WriteSourceTo(session, path, why);
          },
          moment};
}

FileFailure WhyNoListFile(Session& session) {
  if (session.ProcedureFile.empty()) return {FileProblem::NoName, 0};
  switch (session.files.Query(ResolvePath(session.ProgramDir, session.ProcedureFile)).kind) {
    case PathKind::Folder:
      return {FileProblem::IsFolder, 0};
    case PathKind::Other:
      return {FileProblem::NotAFile, 0};
    case PathKind::Missing:
    case PathKind::File:
      break;
  }
  return {};
}

Answer AskToReplaceUnreadLibrary(Session& session) {
  return AskUser(session.dialogs, "Prozeduren-Liste ersetzen?",
                 "Die Datei \"" + session.ProcedureFile +
                     "\" konnte beim Start nicht gelesen werden.\r\r"
                     "Soll sie durch die aktuelle Prozeduren-Liste ersetzt werden?",
                 Buttons::YesNoDefaultNo, Icon::Question);
}

// The copy of an earlier write for the same kept version takes it again,
// without a word: the user was told where it is.
WorkFate SaveLibraryBeside(Session& session, SaveMoment moment) {
  const std::string earlier = LibraryBesidePath(session);
  const std::string sibling =
      earlier.empty() ? FreeSiblingName(session, session.ProcedureFile) : earlier;
  if (std::string why; !WriteLibraryTo(session, sibling, why)) {
    return OfferWayOut(session, sibling, UnsavedLibrary(session, moment), why);
  }
  NoteLibraryWrittenBeside(session, sibling);
  if (!session.dialogs.CanAsk()) NoteKeptAtSessionEnd(session, session.ProcedureFile, sibling);
  if (!earlier.empty()) return WorkFate::Saved;
  AskUser(session.dialogs, "Prozeduren-Liste gespeichert",
          "Die Prozeduren wurden unter dem Namen \"" + sibling + "\" gespeichert.\r\rDie Datei \"" +
              session.ProcedureFile + "\" bleibt unverändert.",
          Buttons::Ok, Icon::Information);
  return WorkFate::Saved;
}

// The user kept the changed source file; the run's text must not be lost
// either.
WorkFate WriteSourceBeside(Session& session, SaveMoment moment) {
  const std::string earlier = SourceBesidePath(session);
  const std::string sibling =
      earlier.empty() ? FreeSiblingName(session, session.SourcePath) : earlier;
  if (std::string why; !WriteSourceTo(session, sibling, why)) {
    return OfferWayOut(session, sibling, UnsavedSource(session, moment), why);
  }
  NoteSourceWrittenBeside(session, sibling);
  if (!session.dialogs.CanAsk()) NoteKeptAtSessionEnd(session, session.SourcePath, sibling);
  if (!earlier.empty()) return WorkFate::Saved;
  AskUser(session.dialogs, "Quelltext gespeichert",
          "Der Quelltext wurde unter dem Namen \"" + sibling + "\" gespeichert.\r\rDie Datei \"" +
              session.SourcePath + "\" bleibt unverändert.",
          Buttons::Ok, Icon::Information);
  return WorkFate::Saved;
}

bool ReadSourceForRun(Session& session, StartupGuards& guards, std::string& bytes, Dialogs& tell) {
  (void)guards;
  // A read that broke off part way gives only the start of the file, which
  // shutdown would write back over the whole.
  if (ReadWatchedSource(session, bytes) == ReadStatus::Complete) return true;
  std::string text = "Die Datei \"" + session.SourcePath + "\" kann nicht gelesen werden.\r\r";
  if (const std::string why = LastFailureReason(session); !why.empty()) text += why + "\r\r";
  ShowError(tell, "Fehler!", text + "Quillstash wird beendet, ohne etwas zu speichern.");
  return false;
}

void LoadLibraryForRun(Session& session, StartupGuards& guards, Dialogs& tell) {
  if (LoadWatchedLibrary(session, session.ProcedureFile, Fingerprint::Later, &tell) != 0) return;
  // A missing file is the first run: shutdown creates it. An existing one that
  // failed to load holds procedures this run never saw.
  (void)guards;
  if (QueryFileSize(session.files, session.ProgramDir, session.ProcedureFile) != kNoSuchFile) {
    session.UnreadLibraryFile = session.ProcedureFile;
    return;
  }
  NoteLibraryMissing(session);
}

void SaveLibraryAtShutdown(Session& session, const StartupGuards& guards) {
  (void)guards;
  if (const FileFailure noFile = WhyNoListFile(session); noFile.problem != FileProblem::None) {
    // Nothing can go there, and an empty library loses nothing.
    if (session.LibraryProcedures.IsEmpty()) return;
    OfferToSaveElsewhere(session, session.ProcedureFile, UnsavedLibrary(session, SaveMoment::Exit),
                         ReasonParagraph(noFile));
    return;
  }
  if (!IsUnreadLibraryStillCurrent(session)) {
    SaveLibraryUnlessChangedElsewhere(session);
    return;
  }
  // Nothing was collected: leaving the unread file alone loses nothing.
  if (session.LibraryProcedures.IsEmpty()) return;
  if (AskToReplaceUnreadLibrary(session) == Answer::Yes) {
    SaveLibraryOrOffer(session, session.ProcedureFile);
    return;
  }
  SaveLibraryBeside(session, SaveMoment::Exit);
}

void WriteSourceAtShutdown(Session& session, const StartupGuards& guards) {
  (void)guards;
  std::string why;
  switch (DecideSourceWrite(session)) {
    case ShutdownWrite::Overwrite:
      WriteSourceOrOffer(session, session.SourcePath);
      return;
    case ShutdownWrite::Refresh:
      WriteSourceTo(session, session.SourcePath, why);
      return;
    case ShutdownWrite::LeaveAlone:
      return;
    case ShutdownWrite::WriteBeside:
      WriteSourceBeside(session, SaveMoment::Exit);
      return;
  }
}

std::string FreeSiblingName(Session& session, const std::string& path) {
  const std::string suffix(ExtensionOf(path));
  const std::string stem = path.substr(0, path.size() - suffix.size());
  for (int n = 1;; ++n) {
    std::string candidate = stem;
    candidate += '_';
    candidate += std::to_string(n);
    candidate += suffix;
    if (QueryFileSize(session.files, session.ProgramDir, candidate) == kNoSuchFile)
      return candidate;
  }
}

}  // namespace quill
