// The event script of the scripted backend: the steps a test queues, the user
// actions they stand for, and WaitEvent, which plays them in order.

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "ui/TypeAhead.h"

#include "ui/scripted/ScriptedToolkit.h"

namespace quill {

namespace {

// Far longer than one step's letters take to type.
constexpr std::int64_t kTypeAheadIntervalMs = 1000;

// The bytes of the UTF-8 character at `at`: a key types a whole one.
std::size_t CharacterLength(std::string_view text, std::size_t at) {
  // Starts at 1, so a caller's loop always advances, even on malformed text. Bytes of the form
  // 10xxxxxx continue a character: "é" is C3 A9 and gives 2, while "a" gives 1.
  std::size_t length = 1;
  while (at + length < text.size() &&
         (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

std::string Call(std::string_view name, int first) {
  return std::string(name) + "(" + std::to_string(first) + ")";
}

std::string Call(std::string_view name, int first, int second) {
  return std::string(name) + "(" + std::to_string(first) + ", " + std::to_string(second) + ")";
}

Event ControlEvent(const ScriptedControl& control, ControlEventType type) {
  return Event{EventKind::Control, control.window, control.number, type};
}

Event WindowEvent(EventKind kind, int window) {
  return Event{kind, window, -1};
}

}  // namespace

// A step's function runs when the step is reached, not when it is queued. It returns an event for
// the program, or nothing if the script should go straight on to the next step.
void ScriptedToolkit::Queue(std::string description, std::function<std::optional<Event>()> run) {
  steps_.push_back(Step{std::move(description), std::move(run)});
  // New steps end the state after the script's end, so running out again is reported again and the
  // limit on waits starts afresh.
  waitsAfterScriptEnd_ = 0;
}

void ScriptedToolkit::PaintNow() {
  ++paintsNow_;
}

Event ScriptedToolkit::WaitEvent() {
  return NextEvent(false);
}

Event ScriptedToolkit::WaitEventFor(int timeoutMs) {
  // The timeout is only recorded for the test to read. No time passes; a queued timeout step
  // decides whether the wait runs out.
  timedWaits_.push_back(timeoutMs);
  return NextEvent(true);
}

// Plays steps until one of them yields an event. Both kinds of wait come through here, and they
// differ only in how they treat a timeout step.
Event ScriptedToolkit::NextEvent(bool isTimed) {
  while (!steps_.empty()) {
    // The step is moved out and popped before it runs, because its function may queue more steps
    // or lead to a nested wait. Either would change the queue while the step was still at its
    // front.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    // The count and the description are kept for EventAfterScriptEnd, which names the last step
    // when the script runs out.
    ++stepsRun_;
    lastStep_ = step.description;
    if (step.isTimeout) {
      // A wait without a timeout cannot run out, so the step is used up without effect and the
      // next one is tried.
      if (!isTimed) continue;
      const Event none = WindowEvent(EventKind::None, -1);
      delivered_.push_back(none);
      return none;
    }
    if (std::optional<Event> event = step.run()) {
      delivered_.push_back(*event);
      return *event;
    }
  }
  return EventAfterScriptEnd();
}

// Keeps a program going that waits longer than its script lasts, by asking its windows to close.
// The error is reported on the first such wait only, and a program that ignores the requests is
// aborted in the end.
Event ScriptedToolkit::EventAfterScriptEnd() {
  if (waitsAfterScriptEnd_ == 0) {
    ReportScriptError("WaitEvent with nothing queued: the event script ended after " +
                      std::to_string(stepsRun_) +
                      " steps (last: " + (lastStep_.empty() ? std::string("none") : lastStep_) +
                      "); open windows: " + DescribeOpenWindows() +
                      "; answering with close requests from now on");
  }
  // The limit itself is still answered; the wait after it aborts. Without this, a loop that
  // ignores close requests would keep the test running forever.
  if (++waitsAfterScriptEnd_ > kMaxWaitsAfterScriptEnd) {
    std::fprintf(stderr,
                 "ScriptedToolkit: the program keeps waiting for events after the script "
                 "ended and ignores close requests; giving up\n");
    std::abort();
  }
  // The innermost loop belongs to the window opened last; closing the windows
  // from the top down lets every nested loop end in turn.
  int youngest = 0;
  // Only an open window with a positive openOrder can win. If there is none, the close request
  // carries window number 0.
  int youngestOrder = 0;
  for (const auto& [number, window] : windows_) {
    if (window.open && window.openOrder > youngestOrder) {
      youngest = number;
      youngestOrder = window.openOrder;
    }
  }
  const Event close = WindowEvent(EventKind::CloseRequest, youngest);
  delivered_.push_back(close);
  return close;
}

// Gathers what is left in all four queues into a single report, and says nothing when they are
// empty. It leaves the queues as they are, so a second call would report the same again.
void ScriptedToolkit::VerifyScriptConsumed() {
  std::string leftovers;
  auto add = [&leftovers](const std::string& part) {
    // The separator goes before every part but the first, as in "2 message answers never used; 1
    // menu answers never used".
    leftovers += (leftovers.empty() ? "" : "; ") + part;
  };
  if (!steps_.empty()) {
    add(std::to_string(steps_.size()) +
        " event steps never run (next: " + steps_.front().description + ")");
  }
  if (!messageAnswers_.empty()) {
    add(std::to_string(messageAnswers_.size()) + " message answers never used");
  }
  if (!fileAnswers_.empty()) {
    add(std::to_string(fileAnswers_.size()) + " open-file answers never used");
  }
  if (!menuAnswers_.empty()) {
    add(std::to_string(menuAnswers_.size()) + " menu answers never used");
  }
  if (!leftovers.empty()) ReportScriptError("script left over: " + leftovers);
}

// ---- Raw events ------------------------------------------------------------

void ScriptedToolkit::QueueClose(int window) {
  const std::string step = Call("QueueClose", window);
  // The window is looked up when the step runs, so it may be opened by the program after the
  // script was queued. The step text is captured for use in a report.
  Queue(step, [this, window, step]() -> std::optional<Event> {
    const ScriptedWindow* record = OpenWindowFor(window, step);
    if (record == nullptr) return std::nullopt;
    // A disabled window swallows the request: it is counted, not reported as a script error, and
    // the script moves on to the next step.
    if (!record->enabled) {
      ++droppedCloseRequests_;
      return std::nullopt;
    }
    return WindowEvent(EventKind::CloseRequest, window);
  });
}

void ScriptedToolkit::QueueControl(int control, ControlEventType type) {
  const std::string step = Call("QueueControl", control);
  Queue(step, [this, control, type, step]() -> std::optional<Event> {
    // A raw event needs only a control that ControlFor finds. Unlike the user actions below, it
    // does not ask whether the control or its window is enabled, and it changes no text, selection
    // or focus.
    const ScriptedControl* record = ControlFor(control, step);
    if (record == nullptr) return std::nullopt;
    return ControlEvent(*record, type);
  });
}

void ScriptedToolkit::QueueOther(int window) {
  const std::string step = Call("QueueOther", window);
  Queue(step, [this, window, step]() -> std::optional<Event> {
    if (OpenWindowFor(window, step) == nullptr) return std::nullopt;
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::QueueTimeout() {
  // NextEvent handles a timeout step before it would call this function, so the function is just a
  // placeholder.
  Queue("QueueTimeout", []() -> std::optional<Event> { return std::nullopt; });
  // Relies on Queue having just appended the step at the back.
  steps_.back().isTimeout = true;
}

void ScriptedToolkit::QueueAction(std::function<void()> action, std::string description) {
  // An action never yields an event, so the wait that runs it goes on to the next step. This lets
  // a test check or change state between two events.
  Queue(std::move(description), [action = std::move(action)]() -> std::optional<Event> {
    action();
    return std::nullopt;
  });
}

// ---- User actions ----------------------------------------------------------

ScriptedWindow* ScriptedToolkit::UserReachableWindow(int window, std::string_view step) {
  // The conditions are tested from the outside in: the window must be open, then on the screen,
  // then enabled. A null from OpenWindowFor is passed on without a second report.
  ScriptedWindow* record = OpenWindowFor(window, step);
  if (record != nullptr && !record->shown) {
    ReportScriptError(std::string(step) + ": window " + std::to_string(window) +
                      " is not on the screen");
    return nullptr;
  }
  if (record == nullptr || record->enabled) return record;
  ReportScriptError(std::string(step) + ": window " + std::to_string(window) +
                    " is disabled and takes no input");
  return nullptr;
}

ScriptedControl* ScriptedToolkit::UserReachableControl(int control, std::string_view step) {
  ScriptedControl* record = ControlFor(control, step);
  if (record == nullptr) return nullptr;
  // The window is checked before the control's own enabled flag, so a control in a disabled window
  // is reported as a problem of the window.
  if (UserReachableWindow(record->window, step) == nullptr) return nullptr;
  if (record->enabled) return record;
  ReportScriptError(std::string(step) + ": " + DescribeControl(control) +
                    " is disabled and takes no input");
  return nullptr;
}

void ScriptedToolkit::UserSelectRow(int control, int row) {
  const std::string step = Call("UserSelectRow", control, row);
  Queue(step, [this, control, row, step]() -> std::optional<Event> {
    ScriptedControl* record = UserReachableControl(control, step);
    if (record == nullptr) return std::nullopt;
    if (record->kind != ControlKind::ListView) {
      ReportScriptError(step + ": " + DescribeControl(control) + " is not a list view");
      return std::nullopt;
    }
    if (row == -1) {
      // Row -1 clears the selection but keeps the focus mark, so UserTypeAhead can still go on
      // from the row that was last marked.
      for (ScriptedRow& each : record->rows) each.selected = false;
    } else if (record->HasRow(row)) {
      record->SetRowSelected(row, true);
      // BringRowIntoView is used rather than ScrollRowIntoView, as the latter would add the user's
      // scrolling to the requests made by the program.
      record->BringRowIntoView(row);
    } else {
      ReportScriptError(step + ": the list view has no row " + std::to_string(row) + " (" +
                        std::to_string(record->RowCount()) + " rows)");
      return std::nullopt;
    }
    // Reached only after a valid action, so a step that was rejected leaves the focus where it
    // was.
    focusedControl_ = control;
    // The event is sent even if the row was already selected.
    return ControlEvent(*record, ControlEventType::Changed);
  });
}

void ScriptedToolkit::UserActivateRow(int control, int row) {
  const std::string step = Call("UserActivateRow", control, row);
  Queue(step, [this, control, row, step]() -> std::optional<Event> {
    ScriptedControl* record = UserReachableControl(control, step);
    if (record == nullptr) return std::nullopt;
    // HasRow rejects negative numbers, so -1 is an error here, unlike in UserSelectRow: a
    // double-click needs a row.
    if (record->kind != ControlKind::ListView || !record->HasRow(row)) {
      ReportScriptError(step + ": " + DescribeControl(control) + " has no row " +
                        std::to_string(row) + " to double-click");
      return std::nullopt;
    }
    // The row is selected before the event goes out, so the program finds it selected when it
    // handles the activation.
    record->SetRowSelected(row, true);
    record->BringRowIntoView(row);
    focusedControl_ = control;
    // byKeyboard is not set here, which is how this differs from the activation that
    // UserPressEnter sends.
    return ControlEvent(*record, ControlEventType::Activated);
  });
}

void ScriptedToolkit::UserClick(int control) {
  const std::string step = Call("UserClick", control);
  Queue(step, [this, control, step]() -> std::optional<Event> {
    const ScriptedControl* record = UserReachableControl(control, step);
    if (record == nullptr) return std::nullopt;
    if (record->kind != ControlKind::Button) {
      ReportScriptError(step + ": " + DescribeControl(control) +
                        " is not a button (select rows with UserSelectRow, type with UserType)");
      return std::nullopt;
    }
    focusedControl_ = control;
    return ControlEvent(*record, ControlEventType::Changed);
  });
}

void ScriptedToolkit::UserType(int control, std::string text) {
  const std::string step = Call("UserType", control);
  Queue(step, [this, control, text = std::move(text), step]() -> std::optional<Event> {
    ScriptedControl* record = UserReachableControl(control, step);
    if (record == nullptr) return std::nullopt;
    // Only the two kinds of text field qualify, and a read-only one is refused although it can
    // take the focus through Tab.
    const bool isEditable =
        (record->kind == ControlKind::MultiLineField || record->kind == ControlKind::TextField) &&
        !record->readOnly;
    if (!isEditable) {
      ReportScriptError(step + ": " + DescribeControl(control) + " cannot be typed into");
      return std::nullopt;
    }
    // Replaces the whole content instead of adding to it: typing "b" into a field that holds "a"
    // leaves "b". One Changed event stands for the complete text.
    record->text = text;
    focusedControl_ = control;
    return ControlEvent(*record, ControlEventType::Changed);
  });
}

void ScriptedToolkit::UserResize(int window, int width, int height) {
  const std::string step = "UserResize(" + std::to_string(window) + ", " + std::to_string(width) +
                           ", " + std::to_string(height) + ")";
  Queue(step, [this, window, width, height, step]() -> std::optional<Event> {
    ScriptedWindow* record = UserReachableWindow(window, step);
    if (record == nullptr) return std::nullopt;
    if (!record->HasFlag(kSizingBorder)) {
      ReportScriptError(step + ": window " + std::to_string(window) +
                        " has no sizing border and cannot be resized");
      return std::nullopt;
    }
    // Resizing also ends a minimised state. The saved size is dropped with it, so that it cannot
    // come back in place of the size given here.
    record->minimized = false;
    sizesBeforeMinimize_.erase(window);
    record->clientWidth = width;
    record->clientHeight = height;
    // Must follow the new client size, from which the outer size is worked out.
    UpdateOuterSize(*record);
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::UserMinimize(int window) {
  const std::string step = Call("UserMinimize", window);
  Queue(step, [this, window, step]() -> std::optional<Event> {
    ScriptedWindow* record = UserReachableWindow(window, step);
    if (record == nullptr) return std::nullopt;
    if (!record->HasFlag(kMinimizeButton)) {
      ReportScriptError(step + ": window " + std::to_string(window) + " has no minimise button");
      return std::nullopt;
    }
    // Minimising twice must not save again, or the stored size would become 0 by 0. A 640 by 480
    // window keeps 640 by 480 through the second call, and UserRestore brings that back.
    if (!record->minimized) {
      sizesBeforeMinimize_[window] = {record->clientWidth, record->clientHeight};
      record->minimized = true;
      record->clientWidth = 0;
      record->clientHeight = 0;
    }
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::UserRestore(int window) {
  const std::string step = Call("UserRestore", window);
  Queue(step, [this, window, step]() -> std::optional<Event> {
    ScriptedWindow* record = UserReachableWindow(window, step);
    if (record == nullptr) return std::nullopt;
    auto saved = sizesBeforeMinimize_.find(window);
    // A window that is not minimised keeps its size, and the step still yields an event.
    if (record->minimized && saved != sizesBeforeMinimize_.end()) {
      record->clientWidth = saved->second.first;
      record->clientHeight = saved->second.second;
      sizesBeforeMinimize_.erase(saved);
    }
    record->minimized = false;
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::UserPressTab(int window, bool backwards) {
  const std::string step = Call(backwards ? "UserPressTab(backwards)" : "UserPressTab", window);
  Queue(step, [this, window, backwards, step]() -> std::optional<Event> {
    if (UserReachableWindow(window, step) == nullptr) return std::nullopt;
    const std::vector<int> order = TabOrder(window);
    // With nothing to move to, the key press still reaches the program as an event and the focus
    // stays put.
    if (order.empty()) return WindowEvent(EventKind::Other, window);
    const ScriptedControl& focused = Control(focusedControl_);
    const bool isFocusInWindow = focused.exists && focused.window == window;
    // The walk goes by creation order, so a focused control that has been
    // disabled since still marks the place to move on from.
    int next = backwards ? order.back() : order.front();
    // A later match overwrites an earlier one, so the last smaller creation order wins. With
    // orders 1, 4, 7 and 9 and the focus on 7, the result is 4. From 1 nothing matches, and the
    // preset last control makes the walk wrap round.
    if (isFocusInWindow && backwards) {
      for (int number : order) {
        if (Control(number).creationOrder < focused.creationOrder) next = number;
      }
    } else if (isFocusInWindow) {
      // Walks from the end, so the match that remains is the nearest larger one: from 4 among 1,
      // 4, 7 and 9, first 9 and then 7 is taken. From 9 nothing matches, and the walk wraps to the
      // first control. Both loops need TabOrder to be sorted by creation order.
      for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Control(*it).creationOrder > focused.creationOrder) next = *it;
      }
    }
    focusedControl_ = next;
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::UserPressEnter(int window) {
  const std::string step = Call("UserPressEnter", window);
  Queue(step, [this, window, step]() -> std::optional<Event> {
    if (UserReachableWindow(window, step) == nullptr) return std::nullopt;
    const ScriptedControl& focused = Control(focusedControl_);
    // The focus is shared by all windows, so it may lie in another one or on a control that is
    // gone. The key then does nothing but produce a plain window event.
    if (!focused.exists || focused.window != window || !focused.enabled) {
      return WindowEvent(EventKind::Other, window);
    }
    // A list view needs a selected row to activate; a focus mark alone is not enough. A text field
    // has no such condition.
    if ((focused.kind == ControlKind::ListView && !focused.SelectedRows().empty()) ||
        focused.kind == ControlKind::TextField) {
      Event activated = ControlEvent(focused, ControlEventType::Activated);
      activated.byKeyboard = true;
      return activated;
    }
    if (focused.kind == ControlKind::Button) {
      // Gives the same event as UserClick, so the program cannot tell Enter on a button from a
      // click.
      return ControlEvent(focused, ControlEventType::Changed);
    }
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::UserPressDown(int window) {
  const std::string step = Call("UserPressDown", window);
  Queue(step, [this, window, step]() -> std::optional<Event> {
    if (UserReachableWindow(window, step) == nullptr) return std::nullopt;
    const ScriptedControl& focused = Control(focusedControl_);
    // Down is reported for an enabled text field only. In a list view it moves no selection here
    // and yields a plain window event.
    if (focused.exists && focused.window == window && focused.enabled &&
        focused.kind == ControlKind::TextField) {
      Event down = ControlEvent(focused, ControlEventType::DownKey);
      down.byKeyboard = true;
      return down;
    }
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::UserPressShortcut(int window, Shortcut shortcut) {
  const std::string step = Call("UserPressShortcut", window, static_cast<int>(shortcut));
  Queue(step, [this, window, shortcut, step]() -> std::optional<Event> {
    if (UserReachableWindow(window, step) == nullptr) return std::nullopt;
    Event pressed = WindowEvent(EventKind::Shortcut, window);
    pressed.shortcut = shortcut;
    const ScriptedControl& focused = Control(focusedControl_);
    // The control stays -1 unless the focus is in this window. A focused control that has been
    // disabled is still named, since a shortcut goes to the window.
    if (focused.exists && focused.window == window) pressed.control = focusedControl_;
    return pressed;
  });
}

void ScriptedToolkit::UserPressDelete(int window) {
  const std::string step = Call("UserPressDelete", window);
  Queue(step, [this, window, step]() -> std::optional<Event> {
    if (UserReachableWindow(window, step) == nullptr) return std::nullopt;
    const ScriptedControl& focused = Control(focusedControl_);
    // The list view need not have a selected row, so the program must be ready for a DeleteKey
    // event with nothing selected. No row is removed here.
    if (focused.exists && focused.window == window && focused.enabled &&
        focused.kind == ControlKind::ListView) {
      return ControlEvent(focused, ControlEventType::DeleteKey);
    }
    return WindowEvent(EventKind::Other, window);
  });
}

void ScriptedToolkit::UserRightClickRow(int control, int row) {
  const std::string step = Call("UserRightClickRow", control, row);
  Queue(step, [this, control, row, step]() -> std::optional<Event> {
    ScriptedControl* record = UserReachableControl(control, step);
    if (record == nullptr) return std::nullopt;
    // Row -1 stands for a right-click beside the rows and is valid even in an empty list view. It
    // leaves the selection alone.
    if (record->kind != ControlKind::ListView || (row != -1 && !record->HasRow(row))) {
      ReportScriptError(step + ": " + DescribeControl(control) + " has no row " +
                        std::to_string(row) + " to right-click");
      return std::nullopt;
    }
    if (row != -1) {
      // The clicked row becomes the selected one before the event, so a context menu built by the
      // program applies to that row.
      record->SetRowSelected(row, true);
      record->BringRowIntoView(row);
    }
    focusedControl_ = control;
    return ControlEvent(*record, ControlEventType::ContextMenu);
  });
}

void ScriptedToolkit::UserTypeAhead(int control, std::string letters) {
  // Must be built before the letters are moved into the function below, or the description would
  // lose them.
  const std::string step = "UserTypeAhead(" + std::to_string(control) + ", \"" + letters + "\")";
  Queue(step, [this, control, letters = std::move(letters), step]() -> std::optional<Event> {
    ScriptedControl* record = UserReachableControl(control, step);
    if (record == nullptr) return std::nullopt;
    if (record->kind != ControlKind::ListView) {
      ReportScriptError(step + ": " + DescribeControl(control) + " is not a list view");
      return std::nullopt;
    }
    // The focus moves to the list view even if no letter finds a row.
    focusedControl_ = control;
    // Kept for the comparison at the end, because a whole run of letters yields one event, not one
    // per letter.
    const std::vector<int> before = record->SelectedRows();
    const auto nameOf = [record](int row) { return record->Cell(row, 0); };
    // One step's letters come in quick succession; the next step's after a pause.
    TypeAheadLetters collected(kTypeAheadIntervalMs);
    // The byte offset doubles as the time in milliseconds: in "né" the letters come at 0 and 1,
    // far less than the interval apart. A fresh collector per step is what makes the next step
    // start a new word.
    for (std::size_t typed = 0; typed < letters.size();) {
      const std::size_t length = CharacterLength(letters, typed);
      // Read again for each letter, as the one before may have moved the selection. Without a
      // selection the search goes on from the focus mark, or from -1 if there is none.
      const std::vector<int> selected = record->SelectedRows();
      const int current = selected.empty() ? record->FocusMarkedRow() : selected.front();
      const int row =
          collected.Type(std::string_view(letters).substr(typed, length),
                         static_cast<std::int64_t>(typed), record->RowCount(), nameOf, current);
      typed += length;
      // A letter without a match changes nothing, and the letters after it are still tried.
      if (row == -1) continue;
      record->SetRowSelected(row, true);
      record->BringRowIntoView(row);
    }
    // If the same row is selected as before, the program gets no Changed event, even if the
    // selection moved away and came back in between.
    if (record->SelectedRows() == before) return WindowEvent(EventKind::Other, record->window);
    return ControlEvent(*record, ControlEventType::Changed);
  });
}

}  // namespace quill
