#pragma once

#include <functional>

namespace quill {

// What start-up and shutdown need of the user interface; the UI layer
// implements it over a Toolkit, so that app itself knows no toolkit.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Builds the main window with its controls out of sight, so that it can
  // be made while the files load; false when it cannot be opened.
  virtual bool PrepareMainWindow() = 0;
  virtual void RefreshListViews(int listMask) = 0;
  // Puts the main window on the screen and paints it now, so that work the
  // first paint does not need can follow it.
  virtual void ShowMainWindow() = 0;
  // Runs the event loop until the user closes the main window.
  virtual void RunEventLoop() = 0;
  // Closes every open window, shown or not (ending with or without saving).
  virtual void CloseAllWindows() = 0;
  // Where the session's end leaves no time to come back from the event loop
  // (Windows ends the program once it has answered the end), `shutDown` runs
  // there, before the system ends the program; the loop then ends too.
  virtual void WhenSessionEnds(const std::function<void()>& shutDown) { (void)shutDown; }
};

}  // namespace quill
