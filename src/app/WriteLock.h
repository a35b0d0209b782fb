#pragma once

#include <functional>
#include <string>

#include "app/FailedSave.h"
#include "app/Session.h"
#include "platform/FileLock.h"
#include "platform/FileSystem.h"

namespace quill {

// What became of a write that needs its file's lock.
enum class LockedWrite {
  Go,              // the lock is held, or the user chose to write without one
  SavedElsewhere,  // the work went into another file the user named
  LeftAlone,       // the user left the file as it is
  NoAnswer,        // the question was closed without an answer
  NotNeeded,       // nothing of the run's is at stake: no write, no question
};

// Holds the lock of one file for a write of `work`, once the user decided how
// to go on without it: the desktop program never writes a file that another
// program keeps locked. While another holder keeps it past the wait, or no
// lock can be had at all, the user is asked: wait again (or write without a
// lock), save the work elsewhere, or leave the file as it is. Where nothing of
// the run's is at stake (`atStake` says so, asked only then), nobody is asked
// and nothing written.
class WriteLock {
 public:
  WriteLock(Session& session, const std::string& path, const UnsavedWork& work,
            const std::function<bool()>& atStake);
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  LockedWrite outcome() const { return outcome_; }

 private:
  FileLock lock_;
  LockedWrite outcome_ = LockedWrite::Go;
};

// The question's text when `path` stays locked (or, `unavailable`, cannot be
// locked at all), in the words of the work's moment.
std::string LockQuestionText(const UnsavedWork& work, const std::string& path, bool unavailable);

}  // namespace quill
