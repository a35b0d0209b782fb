/*
 * Gets a file's lock or the user's decision about doing without it. The constructor does all the
 * work in a loop: it tries the lock, and on failure asks and acts on the answer, until an outcome
 * stands. Callers then read outcome() and keep the object alive while they check and write.
 */
#include "app/WriteLock.h"

#include "platform/Paths.h"

namespace quill {
namespace {

// These are positions in the label list that AskAboutTheLock passes to ChooseButton, so both must
// change together. Button 0 has two meanings: wait again, or write without a lock when none can be
// had.
constexpr int kWaitOrWriteButton = 0;
constexpr int kSaveElsewhereButton = 1;
constexpr int kLeaveButton = 2;

// What "Datei lassen" means at that moment.
std::string LeaveText(const UnsavedWork& work) {
  const std::string object(work.object);
  switch (work.moment) {
    case SaveMoment::Exit:
      return "Mit \"Datei lassen\" endet Quillstash, ohne " + object + " zu speichern.";
    case SaveMoment::ListSwitch:
      return "Mit \"Datei lassen\" bleibt die Liste mit ihrer Arbeit geladen.";
    case SaveMoment::Import:
      return "Mit \"Datei lassen\" behält Quillstash " + object + " bis zum Beenden.";
  }
  return {};
}

int AskAboutTheLock(Session& session, const std::string& path, const UnsavedWork& work,
                    bool unavailable) {
  return session.dialogs.ChooseButton("Datei gesperrt", LockQuestionText(work, path, unavailable),
                                      {unavailable ? "Ohne Sperre schreiben" : "Weiter warten",
                                       "Anderswo speichern...", "Datei lassen"},
                                      // Without a lock, Enter takes the safe way, not the write.
                                      unavailable ? kSaveElsewhereButton : kWaitOrWriteButton,
                                      Icon::Question);
}

// True when the work went into a file the user named; false when the user
// came back from the requester (or from a save there that failed too).
bool SavedElsewhere(Session& session, const std::string& path, const UnsavedWork& work) {
  const std::string other = AskForOtherFile(session, path, work);
  if (other.empty()) return false;
  std::string why;
  if (work.saveTo(other, why)) return true;
  // The way out concerns the file that just failed, not the locked one. A fate other than Saved
  // counts as not saved, so the constructor goes round again.
  return OfferWayOut(session, other, work, why) == WorkFate::Saved;
}

}  // namespace

// The parts join into one question. For a locked file it runs "Soll Quillstash weiter warten, ...
// in einer anderen Datei speichern oder die Datei lassen, wie sie ist?", with work.object in the
// gap, so the object's wording must fit in front of "speichern".
std::string LockQuestionText(const UnsavedWork& work, const std::string& path, bool unavailable) {
  std::string text = "Die Datei \"" + path + "\" ";
  text += unavailable ? "kann nicht gesperrt werden: das Dateisystem gibt keine Sperre, und ein "
                        "anderes Programm könnte sie zugleich ändern."
                      : "wird von einem anderen Programm bearbeitet und bleibt gesperrt.";
  text += "\r\rSoll Quillstash ";
  text += unavailable ? "sie ohne Sperre schreiben" : "weiter warten";
  text += ", ";
  text += work.object;
  text += " in einer anderen Datei speichern oder die Datei lassen, wie sie ist? ";
  text += LeaveText(work);
  return text;
}

WriteLock::WriteLock(Session& session, const std::string& path, const UnsavedWork& work,
                     const std::function<bool()>& atStake)
    : lock_(session.files) {
  // The lock is taken on the path resolved against ProgramDir, while the questions show the path
  // as the caller gave it.
  const std::string file = ResolvePath(session.ProgramDir, path);
  for (;;) {
    // outcome_ is still Go from its initializer, so a plain return means the write may proceed.
    if (lock_.Lock(file, session.lockWaitMilliseconds)) return;
    if (!atStake()) {
      outcome_ = LockedWrite::NotNeeded;
      return;
    }
    // Read right after the failed attempt, since it decides both the question's wording and what
    // button 0 does below.
    const bool unavailable = lock_.IsUnavailable();
    if (!session.dialogs.CanAsk()) {
      outcome_ = LockedWrite::NoAnswer;
      return;
    }
    switch (AskAboutTheLock(session, path, work, unavailable)) {
      case kWaitOrWriteButton:
        // Leaves with Go although no lock is held; outcome() does not tell the two cases apart.
        if (unavailable) return;
        // Continues the outer loop, so the lock gets another full lockWaitMilliseconds before the
        // next question.
        continue;
      case kSaveElsewhereButton:
        // Coming back from the requester tries the lock again first; if it has become free
        // meanwhile, no second question appears.
        if (!SavedElsewhere(session, path, work)) continue;
        outcome_ = LockedWrite::SavedElsewhere;
        return;
      case kLeaveButton:
        outcome_ = LockedWrite::LeftAlone;
        return;
      default:
        outcome_ = LockedWrite::NoAnswer;
        return;
    }
  }
}

}  // namespace quill
