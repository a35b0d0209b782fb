/*
 * Drives a QtToolkit from tests: it sends input to widgets, answers prompts, collects queued
 * events and builds the events a test expects. The input helpers deliver to a widget at once, so a
 * test acts first and calls TakeEvents afterwards. The builders fill in the fields that matter for
 * their kind and leave the others at Event's defaults.
 */
#include "QtTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTest>

namespace quill::test {

// HasPendingEvent is asked before each WaitEvent, which would block on an empty queue.
std::vector<Event> TakeEvents(QtToolkit& toolkit) {
  QApplication::processEvents();
  std::vector<Event> events;
  while (toolkit.HasPendingEvent()) events.push_back(toolkit.WaitEvent());
  return events;
}

bool MakeActive(QWidget& window) {
  window.activateWindow();
  return QTest::qWaitForWindowActive(&window);
}

void DoubleClick(QWidget& target, QPoint at, Qt::MouseButton button) {
  QTest::mousePress(&target, button, Qt::NoModifier, at);
  QTest::mouseRelease(&target, button, Qt::NoModifier, at);
  QTest::mousePress(&target, button, Qt::NoModifier, at);
  // An event built by hand has to carry the global position as well.
  const QPointF global = target.mapToGlobal(QPointF(at));
  QMouseEvent doubleClick(QEvent::MouseButtonDblClick, QPointF(at), global, button, button,
                          Qt::NoModifier);
  QApplication::sendEvent(&target, &doubleClick);
  QTest::mouseRelease(&target, button, Qt::NoModifier, at);
}

void TypeText(QWidget& target, const QString& text) {
  for (const QChar character : text) {
    // Key code 0 names no key, so the widget has only the text to go by.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
    QApplication::sendEvent(&target, &release);
  }
}

void AnsweringResponder::RunMessageBox(QMessageBox& box) {
  // Counted before the check, so an unexpected box shows in the count as well.
  ++messageBoxesShown;
  if (!messageBox) {
    ADD_FAILURE() << "unexpected message box: " << box.text().toStdString();
    return;
  }
  messageBox(box);
}

// The result tells the toolkit whether the dialog was accepted; false stands for cancelled.
bool AnsweringResponder::RunFileDialog(QFileDialog& dialog) {
  if (!fileDialog) {
    ADD_FAILURE() << "unexpected file dialog";
    return false;
  }
  return fileDialog(dialog);
}

Event ControlEvent(int window, int control, ControlEventType type) {
  Event event;
  event.kind = EventKind::Control;
  event.window = window;
  event.control = control;
  event.type = type;
  return event;
}

Event OtherEvent(int window) {
  Event event;
  event.kind = EventKind::Other;
  event.window = window;
  return event;
}

Event CloseRequest(int window) {
  Event event;
  event.kind = EventKind::CloseRequest;
  event.window = window;
  return event;
}

}  // namespace quill::test

namespace quill {

void PrintTo(const Event& event, std::ostream* out) {
  static const char* const kKinds[] = {"CloseRequest", "Control", "Other"};
  *out << kKinds[static_cast<int>(event.kind)] << "(window " << event.window;
  if (event.kind == EventKind::Control) {
    *out << ", control " << event.control << ", "
         << (event.type == ControlEventType::Activated ? "Activated" : "Changed");
  }
  *out << ")";
}

}  // namespace quill
