/*
 * Turns close requests, size changes and state changes of a window into entries in the shared
 * event queue, and holds the keyboard focus back while the window is disabled. SetInputEnabled and
 * FocusControl share the remembered control, so the last one stored before enabling gets the
 * focus. The queue is held by reference and must outlive the window.
 */
#include "ui/qt/ToolkitWindow.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace quill {

ToolkitWindow::ToolkitWindow(int number, EventQueue& events)
    : QWidget(nullptr), number_(number), events_(events) {}

void ToolkitWindow::SetInputEnabled(bool enabled) {
  // A second disabling must stop here, or it would overwrite the remembered control.
  if (enabled == isEnabled()) return;
  if (!enabled) {
    // Disabling takes the focus away from the focused control.
    focusBeforeDisabling_ = focusWidget();
    setEnabled(false);
    return;
  }
  setEnabled(true);
  // The pointer is null if the control was deleted meanwhile.
  if (focusBeforeDisabling_ != nullptr && focusBeforeDisabling_->isEnabled()) {
    focusBeforeDisabling_->setFocus(Qt::OtherFocusReason);
  }
  focusBeforeDisabling_ = nullptr;
}

void ToolkitWindow::FocusControl(QWidget* control) {
  if (!isEnabled()) {
    focusBeforeDisabling_ = control;
    return;
  }
  control->setFocus(Qt::OtherFocusReason);
}

void ToolkitWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  // Qt asks a disabled window as well; a disabled window sends no request.
  if (!isEnabled()) return;
  Event request;
  request.kind = EventKind::CloseRequest;
  request.window = number_;
  events_.Post(request);
}

void ToolkitWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (event->size() != event->oldSize()) events_.PostOther(number_);
}

void ToolkitWindow::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) events_.PostOther(number_);
}

}  // namespace quill
