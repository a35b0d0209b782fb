#pragma once

#include <deque>

#include "ui/Toolkit.h"

class QEventLoop;

namespace quill {

// The backend's own queue of toolkit events. Widgets post into it from Qt's
// handlers; Wait blocks in a nested Qt event loop until it holds an event.
class EventQueue {
 public:
  // Takes the oldest event, first running Qt's event loop (idle, without
  // polling) until there is one. A nested QEventLoop, unlike a bare
  // processEvents, also runs the deletions that Qt defers to the loop.
  Event Wait();
  // As Wait, but gives up after `timeoutMs` milliseconds with a None event.
  Event WaitFor(int timeoutMs);

  void Post(const Event& event);
  // Activity of a window that no control reports. One such event per window
  // waits at a time: a burst of resizes or keystrokes ends one wait, not many.
  void PostOther(int window);
  void PostControl(int window, int control, ControlEventType type, bool byKeyboard = false);
  void PostShortcut(int window, int focusedControl, Shortcut shortcut);
  // Drops the waiting events of a window that is going away.
  void Discard(int window);

  bool IsEmpty() const { return events_.empty(); }

  // While one is alive, nothing is posted: the program's own changes to a
  // control (filling a list, setting a text) are not the user's activity.
  class Quiet {
   public:
    explicit Quiet(EventQueue& queue) : queue_(queue) { ++queue_.quietDepth_; }
    ~Quiet() { --queue_.quietDepth_; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    EventQueue& queue_;
  };

 private:
  std::deque<Event> events_;
  QEventLoop* waiting_ = nullptr;
  int quietDepth_ = 0;
};

}  // namespace quill
