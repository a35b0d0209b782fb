#include "ui/qt/QtToolkit.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include "ui/qt/QtShortcuts.h"
#include "ui/qt/TextConversion.h"
#include "ui/qt/ToolkitWindow.h"

namespace quill {

namespace {

Qt::WindowFlags FrameFlags(unsigned flags) {
  // Without CustomizeWindowHint Qt adds a maximise button of its own.
  Qt::WindowFlags result = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if ((flags & kSystemMenu) != 0) result |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if ((flags & kMinimizeButton) != 0) result |= Qt::WindowMinimizeButtonHint;
  return result;
}

// Centres `frame` on `area`, each half rounded down.
QPoint CentredOn(const QRect& area, const QSize& frame) {
  return {area.x() + area.width() / 2 - frame.width() / 2,
          area.y() + area.height() / 2 - frame.height() / 2};
}

}  // namespace

QtToolkit::QtToolkit() : prompts_(&ModalPrompts()) {
  // Windows here close only when the program says so; Qt must not end the
  // application (and every event loop in it) when the last one goes.
  QApplication::setQuitOnLastWindowClosed(false);
}

QtToolkit::~QtToolkit() {
  controls_.clear();
  windows_.clear();
}

ToolkitWindow* QtToolkit::FindWindow(int window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? nullptr : found->second.get();
}

QWidget* QtToolkit::WindowWidget(int window) const {
  return FindWindow(window);
}

QWidget* QtToolkit::ControlWidget(int control) const {
  const auto found = controls_.find(control);
  return found == controls_.end() ? nullptr : found->second.widget;
}

bool QtToolkit::OpenWindow(int window, int width, int height, std::string_view title,
                           unsigned flags) {
  if (FindWindow(window) != nullptr) return false;
  QWidget* activeBefore = QApplication::activeWindow();

  auto widget = std::make_unique<ToolkitWindow>(window, events_);
  widget->setWindowFlags(FrameFlags(flags));
  widget->setWindowTitle(WindowTitleText(title));
  const QSize client(std::max(width, 0), std::max(height, 0));
  if ((flags & kSizingBorder) != 0) {
    widget->resize(client);
  } else {
    widget->setFixedSize(client);
  }

  AddShortcuts(*widget, events_);
  if ((flags & kWindowCentered) != 0) StayWithOwner(*widget, activeBefore);

  ToolkitWindow& opened = *widget;
  windows_[window] = std::move(widget);
  openOrder_.push_back(window);
  currentWindow_ = window;
  if ((flags & kOpenHidden) != 0) {
    hiddenFlags_[window] = flags;
    return true;
  }
  ShowPlaced(opened, flags, activeBefore);
  return true;
}

void QtToolkit::ShowWindow(int window) {
  ToolkitWindow* widget = FindWindow(window);
  const auto found = hiddenFlags_.find(window);
  if (widget == nullptr || found == hiddenFlags_.end()) return;
  const unsigned flags = found->second;
  hiddenFlags_.erase(found);
  ShowPlaced(*widget, flags, QApplication::activeWindow());
}

void QtToolkit::ShowPlaced(ToolkitWindow& window, unsigned flags, QWidget* activeBefore) {
  // Showing sends the first resize; that is the program's doing, not the
  // user's.
  EventQueue::Quiet quiet(events_);
  PlaceWindow(window, flags, activeBefore);
  window.show();
  // The frame's size is known once the window is on screen.
  PlaceWindow(window, flags, activeBefore);
}

void QtToolkit::StayWithOwner(ToolkitWindow& window, QWidget* activeBefore) {
  QWidget* owner = activeBefore != nullptr ? activeBefore->window() : ForegroundWindow();
  if (owner == nullptr || owner->windowHandle() == nullptr) return;
  // A window manager keeps a transient, modal window above its owner, gives
  // it the focus, and shows the two as one task; Qt blocks the owner's input.
  // Qt marks a window transient for another only when it is a dialog.
  window.setWindowFlags((window.windowFlags() & ~Qt::WindowType_Mask) | Qt::Dialog);
  window.setWindowModality(Qt::WindowModal);
  window.winId();
  window.windowHandle()->setTransientParent(owner->windowHandle());
}

void QtToolkit::PlaceWindow(ToolkitWindow& window, unsigned flags, QWidget* activeBefore) {
  const QSize frame = window.frameGeometry().size();
  if ((flags & kWindowCentered) != 0 && activeBefore != nullptr) {
    const QPoint at = CentredOn(activeBefore->frameGeometry(), frame);
    window.move(std::max(at.x(), 0), std::max(at.y(), 0));
    return;
  }
  if ((flags & (kScreenCentered | kWindowCentered)) == 0) return;
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return;
  window.move(CentredOn(screen->geometry(), frame));
}

void QtToolkit::CloseWindow(int window) {
  const auto found = windows_.find(window);
  if (found == windows_.end()) return;
  std::erase_if(controls_, [&](const auto& entry) { return entry.second.window == window; });
  std::erase(openOrder_, window);
  hiddenFlags_.erase(window);
  if (currentWindow_ == window) currentWindow_ = -1;
  found->second->hide();
  windows_.erase(found);
  events_.Discard(window);
}

void QtToolkit::EnableWindow(int window, bool enabled) {
  if (ToolkitWindow* widget = FindWindow(window)) widget->SetInputEnabled(enabled);
}

void QtToolkit::ActivateWindow(int window) {
  ToolkitWindow* widget = FindWindow(window);
  if (widget == nullptr) return;
  if (widget->isMinimized()) widget->showNormal();
  widget->raise();
  widget->activateWindow();
}

void QtToolkit::UseWindow(int window) {
  if (FindWindow(window) != nullptr) currentWindow_ = window;
}

int QtToolkit::WindowClientWidth() {
  const ToolkitWindow* widget = FindWindow(currentWindow_);
  return widget == nullptr ? 0 : widget->width();
}

int QtToolkit::WindowClientHeight() {
  const ToolkitWindow* widget = FindWindow(currentWindow_);
  return widget == nullptr ? 0 : widget->height();
}

Event QtToolkit::WaitEvent() {
  return events_.Wait();
}

Event QtToolkit::WaitEventFor(int timeoutMs) {
  return events_.WaitFor(timeoutMs);
}

void QtToolkit::PaintNow() {
  // A window just shown is on the screen once the display server has exposed
  // it; until then Qt paints nothing there.
  constexpr int kExposeWaitMilliseconds = 500;
  QElapsedTimer waited;
  waited.start();
  for (const int number : openOrder_) {
    ToolkitWindow* window = FindWindow(number);
    if (window == nullptr || !window->isVisible()) continue;
    while (window->windowHandle() != nullptr && !window->windowHandle()->isExposed() &&
           waited.elapsed() < kExposeWaitMilliseconds) {
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 5);
      QThread::msleep(1);
    }
    window->repaint();
  }
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void QtToolkit::PaintWindowNow(int window) {
  ToolkitWindow* widget = FindWindow(window);
  if (widget == nullptr || !widget->isVisible()) return;
  // Only what changed: Qt has asked itself to paint that, and the request
  // is taken now rather than on the next pass of the event loop.
  QCoreApplication::sendPostedEvents(widget, QEvent::UpdateRequest);
}

QWidget* QtToolkit::ForegroundWindow() const {
  ToolkitWindow* owner = FindWindow(promptOwner_);
  if (owner != nullptr && owner->isVisible() && owner->isEnabled()) return owner;
  QWidget* active = QApplication::activeWindow();
  if (active != nullptr && active->isEnabled()) return active;
  for (auto number = openOrder_.rbegin(); number != openOrder_.rend(); ++number) {
    ToolkitWindow* window = FindWindow(*number);
    if (window != nullptr && window->isVisible() && window->isEnabled()) return window;
  }
  return nullptr;
}

}  // namespace quill
