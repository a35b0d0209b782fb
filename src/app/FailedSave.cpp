#include "app/FailedSave.h"

#include "app/StartupSafety.h"
#include "platform/FileSize.h"
#include "platform/OpenFileRequests.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

namespace quill {

std::string FailedSaveText(const UnsavedWork& work, std::string_view path,
                           std::string_view reason) {
  std::string text(work.subject);
  text += " konnte nicht in die Datei \"";
  text += path;
  text += "\" geschrieben werden.\r\rGrund: ";
  text += reason.empty() ? std::string_view("unbekannt") : reason;
  text +=
      "\r\rIm folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" "
      "endet Quillstash, ohne ";
  text += work.object;
  text += " zu speichern.";
  return text;
}

std::string AskForOtherFile(Session& session, const std::string& failedPath,
                            const UnsavedWork& work) {
  std::string proposed = FreeSiblingName(session, failedPath);
  for (;;) {
    std::string chosen =
        AskSaveFile(session.dialogs, work.requesterTitle, proposed, work.requesterFilter);
    if (chosen.empty()) return {};
    if (QueryFileSize(session.files, session.ProgramDir, chosen) == kNoSuchFile) return chosen;
    if (AskUser(session.dialogs, "Datei ersetzen?",
                "Die Datei \"" + chosen + "\" gibt es schon. Ersetzen?", Buttons::YesNoDefaultNo,
                Icon::Question) == Answer::Yes) {
      return chosen;
    }
    proposed = chosen;
  }
}

std::string OfferToSaveElsewhere(Session& session, const std::string& failedPath,
                                 const UnsavedWork& work) {
  std::string failed = failedPath;
  for (;;) {
    ShowError(session.dialogs, "Nicht gespeichert",
              FailedSaveText(work, failed, session.files.LastWriteErrorText()));
    std::string chosen = AskForOtherFile(session, failed, work);
    if (chosen.empty()) return {};
    if (work.saveTo(chosen)) return chosen;
    failed = chosen;
  }
}

FailedSaveChoice OfferWayOutDuringRun(Session& session, const std::string& failedPath,
                                      const UnsavedWork& work) {
  std::string failed = failedPath;
  for (;;) {
    std::string text(work.subject);
    text += " konnte nicht in die Datei \"" + failed + "\" geschrieben werden.\r\rGrund: ";
    const std::string reason = session.files.LastWriteErrorText();
    text += reason.empty() ? std::string("unbekannt") : reason;
    text += "\r\rMit \"Zurück\" bleibt die Arbeit geladen, wie sie ist.";
    const int chosen = session.dialogs.ChooseButton(
        "Nicht gespeichert", text, {"Anderswo speichern...", "Nicht speichern", "Zurück"}, 2,
        Icon::Error);
    if (chosen == 1) return FailedSaveChoice::LetGo;
    if (chosen != 0) return FailedSaveChoice::GoBack;
    const std::string other = AskForOtherFile(session, failed, work);
    if (other.empty()) continue;
    if (work.saveTo(other)) return FailedSaveChoice::SavedElsewhere;
    failed = other;
  }
}

namespace {

// The question when the lock is not to be had; the index of the answer.
int AskAboutTheLock(Session& session, const std::string& path, const UnsavedWork& work,
                    bool unavailable) {
  std::string text = "Die Datei \"" + path + "\" ";
  text += unavailable ? "kann nicht gesperrt werden: das Dateisystem gibt keine Sperre, und "
                        "ein anderes Programm könnte sie zugleich ändern."
                      : "wird von einem anderen Programm bearbeitet und bleibt gesperrt.";
  text += "\r\rSoll Quillstash ";
  text += unavailable ? "sie ohne Sperre schreiben" : "weiter warten";
  text += ", ";
  text += work.object;
  text += " in einer anderen Datei speichern oder die Datei lassen, wie sie ist?";
  return session.dialogs.ChooseButton("Datei gesperrt", text,
                                      {unavailable ? "Ohne Sperre schreiben" : "Weiter warten",
                                       "Anderswo speichern...", "Datei lassen"},
                                      unavailable ? 1 : 0, Icon::Question);
}

}  // namespace

WriteLock::WriteLock(Session& session, const std::string& path, const UnsavedWork& work)
    : session_(session) {
  const std::string file = ResolvePath(session.ProgramDir, path);
  for (;;) {
    lock_ = session.files.LockExclusive(file, session.lockWaitMilliseconds);
    if (lock_ != kNoLock && lock_ != kLockUnavailable) return;
    const bool unavailable = lock_ == kLockUnavailable;
    switch (AskAboutTheLock(session, path, work, unavailable)) {
      case 0:
        if (unavailable) return;
        continue;
      case 1: {
        const std::string other = AskForOtherFile(session, path, work);
        if (other.empty()) continue;
        if (!work.saveTo(other) && OfferToSaveElsewhere(session, other, work).empty()) continue;
        outcome_ = LockedWrite::SavedElsewhere;
        return;
      }
      case 2:
        outcome_ = LockedWrite::LeftAlone;
        return;
      default:
        outcome_ = LockedWrite::NoAnswer;
        return;
    }
  }
}

WriteLock::~WriteLock() {
  if (lock_ != kNoLock && lock_ != kLockUnavailable) session_.files.Unlock(lock_);
}

}  // namespace quill
