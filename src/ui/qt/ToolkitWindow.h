#pragma once

#include <QPointer>
#include <QWidget>

#include "ui/qt/EventQueue.h"

namespace quill {

// A top-level window of the toolkit. Its close box, system menu and close
// keystroke only ask: the request becomes an event and the window stays.
class ToolkitWindow : public QWidget {
  Q_OBJECT

 public:
  ToolkitWindow(int number, EventQueue& events);

  int Number() const { return number_; }

  // A disabled window takes no input and asks nothing; it remembers which of
  // its controls had the keyboard focus and gives it back when enabled again.
  void SetInputEnabled(bool enabled);
  // Gives the control the keyboard focus; in a disabled window it gets it
  // when the window is enabled again.
  void FocusControl(QWidget* control);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  int number_;
  EventQueue& events_;
  QPointer<QWidget> focusBeforeDisabling_;
};

}  // namespace quill
