#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/Session.h"
#include "platform/FileSystem.h"

namespace quill {

// A file that shutdown failed to write, and how to write the same content
// elsewhere.
struct UnsavedWork {
  // "Die Prozeduren-Liste" or "Der Quelltext", as the message's subject.
  std::string_view subject;
  // The same in the accusative, for "ohne ... zu speichern".
  std::string_view object;
  std::string_view requesterTitle;
  std::string_view requesterFilter;
  // Writes the content into the given file; false when that failed too.
  std::function<bool(const std::string&)> saveTo;
};

// After a failed write of `failedPath` at shutdown: says so with the system's
// reason and opens the requester, in which the user names another file or
// cancels to end without it. A file chosen there that cannot be written either
// is reported the same way. Nothing is written without the user's choice.
// Returns the file the work was saved in, "" when it was not.
std::string OfferToSaveElsewhere(Session& session, const std::string& failedPath,
                                 const UnsavedWork& work);

// The message text for the failure of `path`, `reason` being the system's text.
std::string FailedSaveText(const UnsavedWork& work, std::string_view path, std::string_view reason);

// The save requester for another file than `failedPath` (which it never
// proposes): a file named there that exists already is replaced only when the
// user agrees, default No, or the requester comes again. "" on Cancel.
std::string AskForOtherFile(Session& session, const std::string& failedPath,
                            const UnsavedWork& work);

// What the user made of a failed save while the program runs.
enum class FailedSaveChoice { SavedElsewhere, LetGo, GoBack };

// After a failed write of `failedPath` during the run (the list switch): says
// so with the system's reason and asks whether to save elsewhere, to let the
// work go, or to go back with the work kept (the default, and what closing
// the box gives).
FailedSaveChoice OfferWayOutDuringRun(Session& session, const std::string& failedPath,
                                      const UnsavedWork& work);

// What became of a write that needs the file's lock.
enum class LockedWrite {
  // The lock is held (or the user chose to go on without one): write.
  Go,
  // The work went into another file the user named.
  SavedElsewhere,
  // The user left the file as it is.
  LeftAlone,
  // The box was closed without an answer.
  NoAnswer,
};

// Holds the lock of one file for a write, once the user decided how to go on
// without it. While another program holds it past the wait, or no lock can be
// had at all, the user is asked: wait again (or go on without the lock), save
// the work elsewhere, or leave the file as it is.
class WriteLock {
 public:
  WriteLock(Session& session, const std::string& path, const UnsavedWork& work);
  ~WriteLock();
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  LockedWrite outcome() const { return outcome_; }

 private:
  Session& session_;
  LockHandle lock_ = kNoLock;
  LockedWrite outcome_ = LockedWrite::Go;
};

}  // namespace quill
