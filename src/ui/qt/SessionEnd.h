#pragma once

#include <functional>

namespace quill {

// Logging out and closing the terminal end a process with SIGTERM and SIGHUP,
// which would end it at once, with the run's work unsaved. After this call
// each of them instead runs `requestClose` on Qt's event loop, as a click on
// the window's close button would, so that the shutdown writes run. Call it
// once, with the application object made.
void CloseOnSessionEnd(std::function<void()> requestClose);

}  // namespace quill
