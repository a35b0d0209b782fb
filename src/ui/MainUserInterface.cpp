/*
 * Ties one session and one toolkit together for the main window's life, from preparing and showing
 * it through the event loop to closing it, and lends the session a visible wait for locked files.
 */
#include "ui/MainUserInterface.h"

#include "ui/ControlIds.h"
#include "ui/EventLoop.h"
#include "ui/ListViews.h"
#include "ui/LockWait.h"
#include "ui/MainWindow.h"

namespace quill {

MainUserInterface::MainUserInterface(Session& session, Toolkit& toolkit) : ui_{session, toolkit} {
  // The callback holds this object's address, so the destructor has to clear it. It reads
  // mainWindowOpen_ at each call: a wait before the window is prepared, or after it is closed,
  // leaves that window alone.
  session.waitForLock = [this](const std::string& path, int waitMilliseconds) {
    return WaitForLockVisibly(ui_, path, waitMilliseconds, mainWindowOpen_);
  };
}

MainUserInterface::~MainUserInterface() {
  ui_.session.waitForLock = nullptr;
}

bool MainUserInterface::PrepareMainWindow() {
  mainWindowOpen_ = quill::PrepareMainWindow(ui_);
  return mainWindowOpen_;
}

void MainUserInterface::RefreshListViews(int listMask) {
  quill::RefreshListViews(ui_, listMask);
}

void MainUserInterface::ShowMainWindow() {
  ui_.toolkit.ShowWindow(MainWindow);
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
