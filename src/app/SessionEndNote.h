#pragma once

#include <string>

#include "app/Session.h"

namespace quill {

// When the session ends (logout, shutdown) no one answers a question: the
// work that would have needed one goes to another file without a word, and
// this note keeps where, so that the next start says it.

// The note's file: in the per-user data folder, or in ProgramDir where there
// is none.
std::string SessionEndNotePath(Session& session);

// Notes that the work meant for `file` went to `keptAt`.
void NoteKeptAtSessionEnd(Session& session, const std::string& file, const std::string& keptAt);

// At start-up: says where the work of a run that ended with its session went,
// once, and lets the note go.
void TellWorkKeptAtSessionEnd(Session& session);

// A name that no file has yet for `path`'s file in the per-user data folder,
// the way out where the file's own folder takes no new file; "" where there is
// no such folder.
std::string FreeDataFolderName(Session& session, const std::string& path);

}  // namespace quill
