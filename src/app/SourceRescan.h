#pragma once

#include "app/Session.h"

namespace quill {

// Scans session.SourceLines again into SourceProcedures by session.SourceSyntax,
// as start-up does (with its message where a procedure is not closed). A
// record found again at the same line with the same code keeps the
// description given to it in this run. False when the scan stopped.
bool RescanSource(Session& session);

}  // namespace quill
