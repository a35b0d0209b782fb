#include "app/FailedSave.h"

#include "app/SessionFiles.h"
#include "platform/FileSize.h"
#include "platform/OpenFileRequests.h"
#include "platform/Prompts.h"

namespace quill {
namespace {

// What "Abbrechen" in the requester leads to, at that moment.
std::string CancelText(const UnsavedWork& work) {
  switch (work.moment) {
    case SaveMoment::Exit:
      return "endet Quillstash, ohne " + std::string(work.object) + " zu speichern.";
    case SaveMoment::ListSwitch:
      return "wird die gewählte Liste geladen, ohne " + std::string(work.object) + " zu speichern.";
    case SaveMoment::Import:
      return "geht der Import weiter; Quillstash behält " + std::string(work.object) +
             " bis zum Beenden.";
  }
  return {};
}

}  // namespace

std::string FailedSaveText(const UnsavedWork& work, std::string_view path, std::string_view why) {
  std::string text(work.subject);
  text += " konnte nicht in die Datei \"";
  text += path;
  text += "\" geschrieben werden.\r\r";
  text += why.empty() ? std::string_view("Grund: unbekannt") : why;
  text += "\r\rIm folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" ";
  text += CancelText(work);
  return text;
}

std::string LastFailureReason(Session& session) {
  return ReasonParagraph(session.files.LastFailure());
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
                                 const UnsavedWork& work, std::string why) {
  std::string failed = failedPath;
  for (;;) {
    ShowError(session.dialogs, "Nicht gespeichert", FailedSaveText(work, failed, why));
    std::string chosen = AskForOtherFile(session, failed, work);
    if (chosen.empty()) return {};
    if (work.saveTo(chosen, why)) return chosen;
    failed = chosen;
  }
}

}  // namespace quill
