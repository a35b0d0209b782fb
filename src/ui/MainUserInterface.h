#pragma once

#include <functional>

#include "app/Session.h"
#include "app/UserInterface.h"
#include "ui/Toolkit.h"
#include "ui/UiContext.h"

namespace quill {

// The program's user interface on a toolkit, as start-up and shutdown see it.
class MainUserInterface final : public UserInterface {
 public:
  // The session's writes wait for a file's lock visibly, in this interface's
  // windows, while it lives.
  MainUserInterface(Session& session, Toolkit& toolkit);
  ~MainUserInterface() override;
  MainUserInterface(const MainUserInterface&) = delete;
  MainUserInterface& operator=(const MainUserInterface&) = delete;

  bool PrepareMainWindow() override;
  void RefreshListViews(int listMask) override;
  void ShowMainWindow() override;
  void RunEventLoop() override;
  // The description dialog never outlives its handler and the event loop
  // closes the search window before it returns, so only the main window can
  // still be open here.
  void CloseAllWindows() override;
  void WhenSessionEnds(const std::function<void()>& shutDown) override {
    ui_.toolkit.WhenSessionEnds(shutDown);
  }

 private:
  UiContext ui_;
  bool mainWindowOpen_ = false;
};

}  // namespace quill
