#include <algorithm>

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "ui/qt/QtToolkit.h"
#include "ui/qt/ToolkitWindow.h"

namespace quill {

WindowGeometry QtToolkit::GetWindowGeometry(int window) {
  const ToolkitWindow* widget = FindWindow(window);
  if (widget == nullptr) return {};
  const QPoint frame = widget->frameGeometry().topLeft();
  return {frame.x(), frame.y(), widget->width(), widget->height()};
}

void QtToolkit::SetWindowGeometry(int window, const WindowGeometry& geometry) {
  ToolkitWindow* widget = FindWindow(window);
  if (widget == nullptr) return;
  EventQueue::Quiet quiet(events_);
  widget->resize(std::max(geometry.width, 0), std::max(geometry.height, 0));
  // A screen that is gone since (a second monitor) must not keep the window
  // out of reach: its title bar has to be on some screen.
  const int titleBar = std::max(widget->frameGeometry().height() - widget->height(), 1);
  const QPoint titleMiddle(geometry.x + widget->frameGeometry().width() / 2,
                           geometry.y + titleBar / 2);
  if (QGuiApplication::screenAt(titleMiddle) == nullptr) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    const QRect area = screen->availableGeometry();
    widget->move(area.x() + (area.width() - widget->frameGeometry().width()) / 2,
                 area.y() + (area.height() - widget->frameGeometry().height()) / 2);
    return;
  }
  // The corner is the frame's. Before the window manager has framed a new
  // window Qt takes a widget's move for its client area's corner, and the
  // window would open one title bar higher each time; the window's own frame
  // position is passed on as the frame's.
  if (QWindow* handle = widget->windowHandle()) {
    handle->setFramePosition(QPoint(geometry.x, geometry.y));
    return;
  }
  widget->move(geometry.x, geometry.y);
}

WindowGeometry QtToolkit::GetWindowFrame(int window) {
  const ToolkitWindow* widget = FindWindow(window);
  if (widget == nullptr) return {};
  const QRect frame = widget->frameGeometry();
  return {frame.x(), frame.y(), frame.width(), frame.height()};
}

WindowGeometry QtToolkit::WorkAreaAt(int x, int y) {
  const QScreen* screen = QGuiApplication::screenAt(QPoint(x, y));
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect area = screen->availableGeometry();
  return {area.x(), area.y(), area.width(), area.height()};
}

}  // namespace quill
