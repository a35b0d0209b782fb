#pragma once

#include <functional>

namespace quill {

// What start-up and shutdown need of the user interface; the UI layer
// implements it over a Toolkit, so that app itself knows no toolkit.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  // Opens the main window with its controls; false when it cannot be opened.
  virtual bool OpenMainWindow() = 0;
  virtual void RefreshListViews(int listMask) = 0;
  // Puts the open windows on the screen now, so that work the first paint
  // does not need can follow it; nothing where there is no screen.
  virtual void ShowNow() {}
  // Runs the event loop until the user closes the main window.
  virtual void RunEventLoop() = 0;
  // Closes every open window (ending with or without saving).
  virtual void CloseAllWindows() = 0;
  // Where the session's end leaves no time to come back from the event loop
  // (Windows ends the program once it has answered the end), `shutDown` runs
  // there, before the system ends the program; the loop then ends too.
  virtual void WhenSessionEnds(const std::function<void()>& shutDown) { (void)shutDown; }
};

}  // namespace quill
