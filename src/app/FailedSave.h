#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "app/Session.h"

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

}  // namespace quill
