#include "app/FailedSave.h"

#include "platform/OpenFileRequests.h"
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

std::string OfferToSaveElsewhere(Session& session, const std::string& failedPath,
                                 const UnsavedWork& work) {
  std::string failed = failedPath;
  for (;;) {
    ShowError(session.dialogs, "Nicht gespeichert",
              FailedSaveText(work, failed, session.files.LastWriteErrorText()));
    // Proposed: the same name in the same folder, which the user may mend.
    const std::vector<std::string> chosen =
        AskOpenFile(session.dialogs, work.requesterTitle, failed, work.requesterFilter, false);
    if (chosen.empty()) return {};
    if (work.saveTo(chosen.front())) return chosen.front();
    failed = chosen.front();
  }
}

}  // namespace quill
