/*
 * Keeps toolkit events in arrival order and lets the caller sleep in a nested Qt loop until one is
 * there. The Post methods append and quit the loop that waiting_ points to, after which the
 * waiting method takes the front event. Outside such a loop waiting_ is null, and posting just
 * queues.
 */
#include "ui/qt/EventQueue.h"

#include <algorithm>

#include <QEventLoop>
#include <QTimer>

namespace quill {

Event EventQueue::Wait() {
  // Tested again after each loop: a handler may post and then Discard before the loop returns,
  // leaving the queue empty.
  while (events_.empty()) {
    QEventLoop loop;
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
  }
  const Event event = events_.front();
  events_.pop_front();
  return event;
}

Event EventQueue::WaitFor(int timeoutMs) {
  if (events_.empty()) {
    // The timer runs inside the loop, after what Qt already holds has been
    // delivered, so a poll (0) still sees the events that are due now.
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeoutMs < 0 ? 0 : timeoutMs);
    waiting_ = &loop;
    loop.exec();
    waiting_ = nullptr;
  }
  // Ids of -1 go with None, when the time ran out with nothing queued.
  if (events_.empty()) return Event{EventKind::None, -1, -1};
  const Event event = events_.front();
  events_.pop_front();
  return event;
}

void EventQueue::Post(const Event& event) {
  // Dropped for good, not held back until the last Quiet ends.
  if (quietDepth_ > 0) return;
  events_.push_back(event);
  if (waiting_ != nullptr) waiting_->quit();
}

void EventQueue::PostOther(int window) {
  // Looks through the whole queue, so the waiting event keeps its older place.
  const bool alreadyWaiting = std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
    return e.kind == EventKind::Other && e.window == window;
  });
  if (alreadyWaiting) return;
  Event event;
  event.kind = EventKind::Other;
  event.window = window;
  Post(event);
}

void EventQueue::PostControl(int window, int control, ControlEventType type, bool byKeyboard) {
  Event event;
  event.kind = EventKind::Control;
  event.window = window;
  event.control = control;
  event.type = type;
  event.byKeyboard = byKeyboard;
  Post(event);
}

void EventQueue::PostShortcut(int window, int focusedControl, Shortcut shortcut) {
  Event event;
  event.kind = EventKind::Shortcut;
  event.window = window;
  event.control = focusedControl;
  event.shortcut = shortcut;
  Post(event);
}

void EventQueue::Discard(int window) {
  std::erase_if(events_, [&](const Event& e) { return e.window == window; });
}

}  // namespace quill
