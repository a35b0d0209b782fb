#pragma once

#include <functional>
#include <iosfwd>
#include <vector>

#include <QPoint>
#include <QString>

#include "ui/qt/PromptResponder.h"
#include "ui/qt/QtToolkit.h"

class QWidget;

namespace quill::test {

// Lets Qt deliver what it holds, then takes every event the toolkit queued.
std::vector<Event> TakeEvents(QtToolkit& toolkit);

// Shows `window` as the active one, as a click on it would; false when the
// platform did not activate it.
bool MakeActive(QWidget& window);

// A real double-click as the window system delivers it: press, double-click,
// release (Qt ignores a double-click without the press before it).
void DoubleClick(QWidget& target, QPoint at, Qt::MouseButton button = Qt::LeftButton);

// Types `text` into the focused part of `target`, one key per character, as
// a keyboard with those characters would (QTest types ASCII only).
void TypeText(QWidget& target, const QString& text);

// Answers each prompt with the function a test gave; a prompt without one
// fails the test and is cancelled.
class AnsweringResponder : public PromptResponder {
 public:
  void RunMessageBox(QMessageBox& box) override;
  bool RunFileDialog(QFileDialog& dialog) override;

  std::function<void(QMessageBox&)> messageBox;
  std::function<bool(QFileDialog&)> fileDialog;
  int messageBoxesShown = 0;
};

Event ControlEvent(int window, int control, ControlEventType type = ControlEventType::Changed);
Event OtherEvent(int window);
Event CloseRequest(int window);

}  // namespace quill::test

namespace quill {
inline bool operator==(const Event& a, const Event& b) {
  return a.kind == b.kind && a.window == b.window && a.control == b.control &&
         (a.kind != EventKind::Control || a.type == b.type);
}
// Readable failures.
void PrintTo(const Event& event, std::ostream* out);
}  // namespace quill
