#pragma once

#include <cstddef>
#include <string>

#include "app/Session.h"
#include "source/StrictSkips.h"

namespace quill {

// The desktop program's notice of what the strict reading passed over: shown
// (title "Hinweis", information icon) when the skips name a file, the
// session reads strictly and TellStrictSkips is on.
void TellStrictSkipsOf(Session& session, const StrictSkips& skips);

// At start-up, after the window is shown: what the PureBasic reading finds in
// SourceLines beside the `strictFound` records of the strict scan.
void TellStrictSkipsAtStart(Session& session, std::size_t strictFound, bool strictStopped);

}  // namespace quill
