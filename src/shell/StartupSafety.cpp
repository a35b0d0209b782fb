/*
 * Protects a procedure list that exists but could not be read at startup from being replaced
 * unasked at shutdown. LoadLibraryForRun records the failure in StartupGuards and
 * SaveLibraryAtShutdown consults it, so both need the same guards object. A source that cannot be
 * read is handled at once: LoadSourceForRun reports it and returns false.
 */
#include "shell/StartupSafety.h"

#include "library/ProcedureListFile.h"
#include "shell/Prompts.h"
#include "shell/ShellHelpers.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

constexpr std::string_view kProcSuffix = ".proc";

bool EndsWith(std::string_view text, std::string_view suffix) {
  // The size test comes first because the subtraction would otherwise wrap and substr would throw.
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The path is compared too: once the session points at another list file, the failed load no
// longer concerns the file being saved.
bool IsUnreadLibraryStillCurrent(const Session& session, const StartupGuards& guards) {
  return guards.libraryUnread && session.ProcedureFile == guards.unreadLibraryPath;
}

Answer AskToReplaceUnreadLibrary(Session& session) {
  return AskUser(session, "Prozeduren-Liste ersetzen?",
                 "Die Datei \"" + session.ProcedureFile +
                     "\" konnte beim Start nicht gelesen werden.\r\r"
                     "Soll sie durch die aktuelle Prozeduren-Liste ersetzt werden?",
                 Buttons::YesNo, Icon::Question);
}

void SaveBesideUnreadLibrary(Session& session) {
  const std::string sibling = FreeSiblingName(session, session.ProcedureFile);
  // On a failed save the message is skipped, since it would name a file that was not written.
  if (SaveProcedureList(session, sibling) == 0) return;
  AskUser(session, "Prozeduren-Liste gespeichert",
          "Die Prozeduren wurden unter dem Namen \"" + sibling + "\" gespeichert.\r\rDie Datei \"" +
              session.ProcedureFile + "\" bleibt unverändert.",
          Buttons::Ok, Icon::Information);
}

}  // namespace

bool LoadSourceForRun(Session& session, StartupGuards& guards) {
  (void)guards;
  if (LoadSource(session, session.SourcePath) != 0) return true;
  ShowError(session, "Fehler!",
            "Die Datei \"" + session.SourcePath +
                "\" kann nicht gelesen werden.\r\rQuillstash wird beendet, ohne etwas zu "
                "speichern.");
  return false;
}

// A folder or an unreadable file of that name counts as existing and sets the guard; only
// kNoSuchFile leaves it unset.
void LoadLibraryForRun(Session& session, StartupGuards& guards) {
  if (LoadProcedureList(session, session.ProcedureFile, 1) != 0) return;
  // A missing file is the first run: shutdown creates it. An existing one that
  // failed to load holds procedures this run never saw.
  if (QueryFileSize(session, session.ProcedureFile) != kNoSuchFile) {
    guards.libraryUnread = true;
    guards.unreadLibraryPath = session.ProcedureFile;
  }
}

void SaveLibraryAtShutdown(Session& session, const StartupGuards& guards) {
  if (!IsUnreadLibraryStillCurrent(session, guards)) {
    SaveProcedureList(session, session.ProcedureFile);
    return;
  }
  // Nothing was collected: leaving the unread file alone loses nothing.
  if (session.LibraryProcedures.IsEmpty()) return;
  // Any answer but Yes keeps the unread file and saves the procedures under a new name.
  if (AskToReplaceUnreadLibrary(session) == Answer::Yes) {
    SaveProcedureList(session, session.ProcedureFile);
    return;
  }
  SaveBesideUnreadLibrary(session);
}

void WriteSourceAtShutdown(Session& session, const StartupGuards& guards) {
  (void)guards;
  WriteSource(session, session.SourcePath);
}

// Numbers go before a ".proc" ending and after anything else: "list.proc" gives "list_1.proc",
// then "list_2.proc", while "list.txt" gives "list.txt_1". The ending is matched case-sensitively,
// and a folder of the candidate's name counts as taken.
std::string FreeSiblingName(Session& session, const std::string& path) {
  std::string stem = path;
  std::string suffix;
  if (EndsWith(path, kProcSuffix)) {
    stem = path.substr(0, path.size() - kProcSuffix.size());
    suffix = kProcSuffix;
  }
  for (int n = 1;; ++n) {
    std::string candidate = stem + "_" + std::to_string(n) + suffix;
    if (QueryFileSize(session, candidate) == kNoSuchFile) return candidate;
  }
}

}  // namespace quill
