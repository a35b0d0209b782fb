#pragma once

#include "app/Session.h"

namespace quill {

// The writes of a file that the run read, made while the program runs rather
// than at shutdown: each first checks that the file is still what the run
// read (the outside-change guard) and asks the same questions as shutdown,
// with the same way out of writing the run's text under a free name. Each
// holds the file's lock while it checks and writes, so that a quillstash-cli
// run cannot change it in between; without the lock it writes nothing, but
// asks (WriteLock).

// What a write during the run came to.
enum class RunSave {
  Written,   // the file holds the run's work now (the write is the run's own)
  MovedOn,   // nothing was at stake, or the work went elsewhere or was let go
  KeptBack,  // the write failed and the user went back: the work stays loaded
};

// Saves the library into ProcedureFile when the user switches lists. A file
// that could not be read when it was loaded is replaced only when the user
// agrees. A failed save asks for the way out (OfferWayOut); only MovedOn or
// Written lets the chosen list replace the library.
RunSave SaveLibraryDuringRun(Session& session);

// Rewrites the source from SourceLines (the import's holding file when the
// source lies in ProgramDir). A failed write offers to save elsewhere; the
// text stays in Quillstash either way.
RunSave WriteSourceDuringRun(Session& session);

}  // namespace quill
