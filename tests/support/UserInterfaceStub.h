#pragma once

#include <functional>

#include "app/UserInterface.h"

namespace quill::test {

// Stands in for the main window of a run that the test drives itself: the
// window opens, and `whileRunning` takes the place of the event loop (what
// the user does before closing the window).
class UserInterfaceStub : public UserInterface {
 public:
  bool PrepareMainWindow() override { return true; }
  void RefreshListViews(int) override {}
  void ShowMainWindow() override {}
  void RunEventLoop() override {
    if (whileRunning) whileRunning();
  }
  void CloseAllWindows() override {}
  std::function<void()> whileRunning;
};

}  // namespace quill::test
