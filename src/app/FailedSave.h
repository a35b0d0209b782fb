#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/Session.h"

namespace quill {

// When a save failed: the way out differs.
enum class SaveMoment {
  Exit,        // "Abbrechen" in the requester ends Quillstash without the work
  ListSwitch,  // a question: save elsewhere, let the work go, or go back to it
  Import,      // "Abbrechen": the import goes on; the text stays in Quillstash
};

// A file that failed to be written, and how to write the same content
// elsewhere.
struct UnsavedWork {
  // "Die Prozeduren-Liste" or "Der Quelltext", as the message's subject.
  std::string_view subject;
  // The same in the accusative, for "ohne ... zu speichern".
  std::string_view object;
  std::string_view requesterTitle;
  std::string_view requesterFilter;
  // Writes the content into the given file, without a message; false when
  // that failed too, with `why` as the paragraph that says why ("" when
  // unknown).
  std::function<bool(const std::string& path, std::string& why)> saveTo;
  SaveMoment moment = SaveMoment::Exit;
};

// After a failed write of `failedPath` (`why` being the paragraph that says
// why, "" when unknown): says so in one message and opens the requester, in
// which the user names another file or cancels to go on without it. A file
// chosen there that cannot be written either is reported the same way.
// Nothing is written without the user's choice. Returns the file the work was
// saved in, "" when it was not.
std::string OfferToSaveElsewhere(Session& session, const std::string& failedPath,
                                 const UnsavedWork& work, std::string why);

// The save requester for another file than `failedPath` (which it never
// proposes: a free name beside it is): a file named there that exists already
// is replaced only when the user agrees, default No, or the requester comes
// again. "" on Cancel.
std::string AskForOtherFile(Session& session, const std::string& failedPath,
                            const UnsavedWork& work);

// What became of work whose save failed.
enum class WorkFate {
  Saved,     // written, where it was to go or where the user named
  LetGo,     // the user went on without it
  KeptBack,  // the user went back to it: it stays loaded, and nothing moves on
};

// The way out of a failed write of `failedPath` at the work's moment: at a
// list switch the question whose default ("Zurück", as closing the box) keeps
// the work loaded, where "Anderswo speichern..." opens the requester (Cancel
// there asks again) and "Nicht speichern" lets the work go; at the other
// moments OfferToSaveElsewhere, Cancel there being LetGo at exit and KeptBack
// at an import (the text stays in Quillstash).
WorkFate OfferWayOut(Session& session, const std::string& failedPath, const UnsavedWork& work,
                     std::string why);

// The message text for the failure of `path`.
std::string FailedSaveText(const UnsavedWork& work, std::string_view path, std::string_view why);

// Why the last read or write of the session's files failed, as a message's
// last paragraph ("Grund: ..."); "" when unknown.
std::string LastFailureReason(Session& session);

}  // namespace quill
