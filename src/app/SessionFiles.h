#pragma once

#include <string>

#include "app/FailedSave.h"
#include "app/Session.h"

namespace quill {

// What start-up learnt about the two files that shutdown will rewrite, so that
// shutdown never destroys a file whose content this run did not read.
struct StartupGuards {
  // The settings file existed but could not be read: its values are the
  // user's, so shutdown leaves it as it is rather than writing defaults.
  bool settingsUnread = false;
};

// Reads the source into `bytes`, to be cut into lines by SplitWatchedSource;
// when it exists but cannot be read, or reading it broke off part way, says so
// on `tell` and returns false, and the program ends without writing anything.
// Both loads leave their fingerprints to TakeDeferredBaselines.
bool ReadSourceForRun(Session& session, StartupGuards& guards, std::string& bytes, Dialogs& tell);

// Loads the current procedure-list file and remembers (in
// session.UnreadLibraryFile) whether an existing file failed to load. Its
// messages go to `tell`.
void LoadLibraryForRun(Session& session, StartupGuards& guards, Dialogs& tell);

// Saves the library into ProcedureFile. A file that existed but could not be
// loaded at start-up, or that another program changed while the user changed
// the library too, is replaced only when the user agrees; otherwise the
// library goes into a free sibling name, which a message reports. A file that
// another program changed while the library stayed as loaded is left alone.
// A save that fails says why and offers the requester to save elsewhere.
void SaveLibraryAtShutdown(Session& session, const StartupGuards& guards);

// Rewrites the source file from SourceLines, with the same care for a file
// that another program changed meanwhile, and the same offer when it fails.
void WriteSourceAtShutdown(Session& session, const StartupGuards& guards);

// Why ProcedureFile can hold no list at all: no name, a folder, a device;
// None when it names a file or nothing yet.
FileFailure WhyNoListFile(Session& session);

// Asks whether a procedure-list file that could not be read at start-up may
// be replaced by the library.
Answer AskToReplaceUnreadLibrary(Session& session);

// The way out when the user keeps a file: the library, or the source text,
// goes under a free sibling name (FreeSiblingName), and a message says so; a
// save that fails there gets the way out of the moment (OfferWayOut).
WorkFate SaveLibraryBeside(Session& session, SaveMoment moment);
WorkFate WriteSourceBeside(Session& session, SaveMoment moment);

// Writes the library, or the source text, into `path` without a message;
// false with `why` as the paragraph that says why.
bool WriteLibraryTo(Session& session, const std::string& path, std::string& why);
bool WriteSourceTo(Session& session, const std::string& path, std::string& why);

// The library and the source text as work that a failed save at `moment`
// must not lose.
UnsavedWork UnsavedLibrary(Session& session, SaveMoment moment);
UnsavedWork UnsavedSource(Session& session, SaveMoment moment);

// The first name of the form stem + "_" + n + extension (n = 1, 2, ...) that
// names nothing yet; the file name's extension (".proc", ".pb") stays at the end.
std::string FreeSiblingName(Session& session, const std::string& path);

}  // namespace quill
