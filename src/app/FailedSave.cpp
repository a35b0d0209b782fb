#include "app/FailedSave.h"

#include <utility>

#include "app/SessionEndNote.h"
#include "app/SessionFiles.h"
#include "platform/FileSize.h"
#include "platform/OpenFileRequests.h"
#include "platform/Prompts.h"

namespace quill {
namespace {

constexpr int kSaveElsewhereButton = 0;
constexpr int kLetGoButton = 1;
constexpr int kGoBackButton = 2;

// What the way out offers, at that moment.
std::string WayOutText(const UnsavedWork& work) {
  const std::string object(work.object);
  switch (work.moment) {
    case SaveMoment::Exit:
      return "Im folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" endet "
             "Quillstash, ohne " +
             object + " zu speichern.";
    case SaveMoment::ListSwitch:
      return "Mit \"Anderswo speichern...\" wählen sie eine andere Datei; mit \"Nicht "
             "speichern\" wird die gewählte Liste geladen, ohne " +
             object + " zu speichern; mit \"Zurück\" bleibt die Liste mit ihrer Arbeit geladen.";
    case SaveMoment::Import:
      return "Im folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" geht "
             "der Import weiter; Quillstash behält " +
             object + " bis zum Beenden.";
  }
  return {};
}

// The list switch's question after a failed save; only a save or the user's
// word lets the chosen list replace the work.
WorkFate AskWayOutOfTheSwitch(Session& session, const std::string& failedPath,
                              const UnsavedWork& work, std::string why) {
  std::string failed = failedPath;
  for (;;) {
    const int chosen = session.dialogs.ChooseButton(
        "Nicht gespeichert", FailedSaveText(work, failed, why),
        {"Anderswo speichern...", "Nicht speichern", "Zurück"}, kGoBackButton, Icon::Error);
    if (chosen == kLetGoButton) return WorkFate::LetGo;
    if (chosen != kSaveElsewhereButton) return WorkFate::KeptBack;
    const std::string other = AskForOtherFile(session, failed, work);
    if (other.empty()) continue;
    if (work.saveTo(other, why)) return WorkFate::Saved;
    failed = other;
  }
}

// No one can answer the requester: the work goes to a free name beside the
// file, or where that folder takes none to the per-user data folder, and the
// next start says where.
std::string KeepWithoutAsking(Session& session, const std::string& failedPath,
                              const UnsavedWork& work) {
  std::string why;
  for (const std::string& place :
       {FreeSiblingName(session, failedPath), FreeDataFolderName(session, failedPath)}) {
    if (place.empty() || !work.saveTo(place, why)) continue;
    NoteKeptAtSessionEnd(session, failedPath, place);
    return place;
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
  text += "\r\r";
  text += WayOutText(work);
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
  if (!session.dialogs.CanAsk()) return KeepWithoutAsking(session, failedPath, work);
  std::string failed = failedPath;
  for (;;) {
    ShowError(session.dialogs, "Nicht gespeichert", FailedSaveText(work, failed, why));
    std::string chosen = AskForOtherFile(session, failed, work);
    if (chosen.empty()) return {};
    if (work.saveTo(chosen, why)) return chosen;
    failed = chosen;
  }
}

WorkFate OfferWayOut(Session& session, const std::string& failedPath, const UnsavedWork& work,
                     std::string why) {
  if (work.moment == SaveMoment::ListSwitch) {
    return AskWayOutOfTheSwitch(session, failedPath, work, std::move(why));
  }
  if (!OfferToSaveElsewhere(session, failedPath, work, std::move(why)).empty()) {
    return WorkFate::Saved;
  }
  return work.moment == SaveMoment::Exit ? WorkFate::LetGo : WorkFate::KeptBack;
}

}  // namespace quill
