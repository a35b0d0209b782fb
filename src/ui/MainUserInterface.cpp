#include "ui/MainUserInterface.h"

#include "ui/ControlIds.h"
#include "ui/EventLoop.h"
#include "ui/ListViews.h"
#include "ui/MainWindow.h"

namespace quill {

bool MainUserInterface::OpenMainWindow() {
  mainWindowOpen_ = quill::OpenMainWindow(ui_);
  return mainWindowOpen_;
}

void MainUserInterface::RefreshListViews(int listMask) {
  quill::RefreshListViews(ui_, listMask);
}

void MainUserInterface::ShowNow() {
  ui_.toolkit.PaintNow();
}

void MainUserInterface::RunEventLoop() {
  quill::RunEventLoop(ui_);
}

void MainUserInterface::CloseAllWindows() {
  if (!mainWindowOpen_) return;
  ui_.toolkit.CloseWindow(MainWindow);
  mainWindowOpen_ = false;
}

}  // namespace quill
