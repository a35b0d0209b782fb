#pragma once

#include <string>
#include <string_view>

#include "app/Session.h"
#include "platform/SafeWrite.h"

namespace quill {

// Shutdown rewrites the source and the procedure list. Another program may
// have changed either while Quillstash ran (an editor open beside it, a second
// Quillstash on the same list); writing over that change unasked would destroy
// the other program's work. Each run therefore notes what it read from and
// wrote to both files, and shutdown compares.

FileFingerprint FingerprintOfBytes(std::string_view bytes);
// Missing when nothing of that name exists, Unknown when the file cannot be
// read whole. A relative name names a file below ProgramDir.
FileFingerprint FingerprintOfFile(Session& session, std::string_view fileName);

// Loads SourcePath into SourceLines (LoadSourceFile) and, when the read was
// complete, notes the fingerprint of the very bytes that were read: another
// program's change during or after the load then shows at shutdown, without
// reading the file again. A file that holds a NUL byte is no PureBasic source
// and gives ReadError, like a file that could not be read whole.
// With `Fingerprint::Later`, the fingerprint of the text the run would write
// is left to TakeDeferredBaselines.
enum class Fingerprint { Now, Later };
ReadStatus LoadWatchedSource(Session& session, Fingerprint when = Fingerprint::Now);
// LoadWatchedSource's read alone, as with Fingerprint::Later: the file's bytes
// into `bytes`, checked and fingerprinted, for SplitWatchedSource, which may
// run on another thread.
ReadStatus ReadWatchedSource(Session& session, std::string& bytes);
// Cuts what ReadWatchedSource read into SourceLines and SourceLineEnds.
void SplitWatchedSource(Session& session, std::string bytes);
// After SourceLines was written to SourcePath.
void NoteSourceWritten(Session& session);
// Loads the procedure-list file with replace, as LoadProcedureList does, and
// notes what it read: the fingerprint of the very bytes that were parsed, so
// that a change by another program during or after the read shows at
// shutdown, without reading the file again. Notes nothing when the load failed.
// Returns LoadProcedureList's result.
// With `Fingerprint::Later`, both fingerprints are left to
// TakeDeferredBaselines, which the bytes are kept for. `tell`, when given,
// hears the load's messages in place of the session's prompts.
int LoadWatchedLibrary(Session& session, std::string_view fileName,
                       Fingerprint when = Fingerprint::Now, Dialogs* tell = nullptr);
// Takes the fingerprints that the loads above left for later. Start-up shows
// the window first (fingerprinting both files at the format's limit costs a
// tenth of the start): nothing changes either list's text before the event
// loop runs, and the refresh of the library list makes the names unique just
// as the fingerprint of the list as shown assumes.
void TakeDeferredBaselines(Session& session);
// After ProcedureFile was found missing at start-up (the first run).
void NoteLibraryMissing(Session& session);
// After the library was saved to ProcedureFile.
void NoteLibraryWritten(Session& session);

// Refresh: the write only brings the file into the writer's form (CR LF, a
// list as the writer lays it out); the run's own text is as it was read, so
// nothing is at stake and a failure is not worth a word.
enum class ShutdownWrite { Overwrite, Refresh, LeaveAlone, WriteBeside };

// What shutdown does with the file: LeaveAlone when it already holds what
// would be written; Overwrite when it is as the run last saw it (or the run
// never saw it), Refresh when, besides, the run's own text is unchanged;
// LeaveAlone when another program changed it and the run's own text is
// unchanged; otherwise the user is asked whether to overwrite it (or to write
// it again where another program deleted it) (Yes), or to keep it and have
// the run's text written beside it (No).
// Once the user kept a changed file and the run's text went under a free name
// (NoteSourceWrittenBeside), that stays the answer, unasked, until the file
// changes again.
ShutdownWrite DecideSourceWrite(Session& session);
ShutdownWrite DecideLibraryWrite(Session& session);

// Whether the run's own text differs from what it last read or wrote of the
// file (or the run never saw the file, and has something to write): only then
// is a write worth a question when the file's lock is not to be had.
bool IsSourceWorkAtStake(const Session& session);
bool IsLibraryWorkAtStake(const Session& session);

// The free name that the run's text went to for the version of the file the
// user kept, while that copy is still as the run wrote it; "" when a new one
// must be found.
std::string SourceBesidePath(Session& session);
std::string LibraryBesidePath(Session& session);
// After the run's text went to `path` in place of the kept file.
void NoteSourceWrittenBeside(Session& session, const std::string& path);
void NoteLibraryWrittenBeside(Session& session, const std::string& path);

}  // namespace quill
