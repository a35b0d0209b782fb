#pragma once

// ScriptedToolkit: the in-memory, deterministic Toolkit that every UI test
// runs on. Nothing is drawn; every window, control and prompt is a record the
// test can read (ScriptedModel.h).
//
// A test does three things:
//   1. Script, before running the UI code, what the user will do (the event
//      script) and how the user will answer prompts (the answer queues).
//   2. Run the UI code; its WaitEvent calls play the event script in order.
//   3. Read back windows, controls, list views, focus and prompts shown.
//
//   ScriptedToolkit toolkit([](const std::string& m) { ADD_FAILURE() << m; });
//   Session session(toolkit);                         // the toolkit is the Dialogs too
//   ...OpenMainWindow...
//   toolkit.UserActivateRow(kLibraryListView, 0);     // double-click row 0
//   toolkit.UserType(kDescriptionField, "Eins\r\nZwei"); // the dialog exists by then
//   toolkit.UserClick(kDescriptionOkButton);
//   toolkit.UserSelectRow(kLibraryListView, 0);
//   toolkit.AnswerMessage(Answer::Yes);                // for "Wirklich löschen?"
//   toolkit.UserClick(kLibraryRemoveButton);
//   toolkit.QueueClose(kMainWindow);
//   ...RunEventLoop...
//   EXPECT_EQ(toolkit.Control(kLibraryListView).RowCount(), 0);
//   EXPECT_EQ(toolkit.Messages().at(0).title, "Wirklich löschen?");
//   toolkit.VerifyScriptConsumed();                   // nothing scripted was left over
//
// The event script. Every Queue* and User* call appends one step. WaitEvent
// runs the steps in order until one yields an event, and returns that event.
// A step looks at the state when WaitEvent reaches it, not when it was
// queued, so a whole session can be scripted ahead, including controls of a
// dialog that does not exist yet. User* steps act as a user would: they check
// that the control exists, is enabled and sits in an open, enabled window
// (otherwise a script error, and the step yields no event), change the state
// (selection, text, size, keyboard focus) and yield the event the change
// produces. Queue* steps inject raw events with fewer checks.
//
// Script errors (a user step that a real user could not do, a prompt with no
// scripted answer, a WaitEvent with nothing left, a toolkit call on a control
// that does not exist) go to the handler given to the constructor; tests pass
// one that calls ADD_FAILURE. Without a handler the message is printed to
// stderr and the process aborts. Every message is also kept in ScriptErrors().
// Timed waits (WaitEventFor) play the same script: a QueueTimeout step is
// time passing with nothing happening, which ends a timed wait with a None
// event and which a blocking wait sleeps through (the step yields nothing).
// The toolkit never hangs: when the script is exhausted, WaitEvent reports it
// once and from then on returns a close request for the most recently opened
// window still open (window 0 when none is), so that nested loops end one by
// one (a timed wait too: an exhausted script is not time passing); a program
// that keeps waiting regardless is aborted after
// kMaxWaitsAfterScriptEnd further waits.
//
// Geometry. The screen is 1920 x 1080 unless SetScreenSize says otherwise; a
// window's outer frame is its client area plus FrameMetrics (8 pixel borders,
// a 30 pixel title bar). kScreenCentered puts the outer frame at half the
// screen size minus half the outer size, each half rounded down;
// kWindowCentered centres the outer frame on the active window's outer frame
// in the same way, moving a negative left or top edge to 0, and falls back to
// the screen when no window is active; with neither flag a window opens at
// (0, 0). An opened window becomes the current and the active window; one
// opened with kOpenHidden becomes active only when ShowWindow shows it, and
// until then no user step reaches it and no prompt belongs to it.

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/Toolkit.h"
#include "ui/scripted/ScriptedModel.h"

namespace quill {

class ScriptedToolkit final : public Toolkit {
 public:
  using ScriptErrorHandler = std::function<void(const std::string& message)>;
  static constexpr int kMaxWaitsAfterScriptEnd = 1000;

  ScriptedToolkit() = default;
  explicit ScriptedToolkit(ScriptErrorHandler onScriptError);
  ScriptedToolkit(const ScriptedToolkit&) = delete;
  ScriptedToolkit& operator=(const ScriptedToolkit&) = delete;

  // ---- Set-up; takes effect at once -------------------------------------

  void SetScriptErrorHandler(ScriptErrorHandler onScriptError);
  void SetScreenSize(int width, int height);
  void SetFrameMetrics(FrameMetrics metrics);
  // Every OpenWindow of that number fails (returns false, opens nothing)
  // until called again with fail = false.
  void FailOpenWindow(int window, bool fail = true);
  // List views created from now on report this height from ControlHeight
  // whatever height they were created with; -1 ends it.
  void ForceListViewHeight(int height);
  // This existing control reports `height` from ControlHeight from now on;
  // -1 returns to the height it was created or resized with.
  void SetReportedHeight(int control, int height);
  // The list view shows `fullRows` rows fully from its top row, and one more
  // partly when partialRow. Otherwise they follow from its reported height:
  // (height - kListHeaderHeight) / kListRowHeight full rows, a partial one
  // for any remainder (229 pixels: 12 full rows and part of a 13th).
  void SetVisibleRows(int control, int fullRows, bool partialRow = false);
  // The user scrolls the list view so that `row` is its top row.
  void SetTopRow(int control, int row);
  // The user drags the window's outer frame to (x, y); negative values allowed.
  void MoveWindowTo(int window, int x, int y);
  // Message boxes with only an OK button, shown when no answer is queued,
  // are answered OK without a script error (they are still recorded).
  void AnswerOkBoxesAutomatically(bool automatic = true);

  // ---- Event script; each call appends one step --------------------------

  // A close request for the window; dropped (no event, no error) when the
  // window is disabled at that moment, since a disabled window sends none.
  void QueueClose(int window);
  // A raw control event carrying the control's window; the control must
  // exist, its enabled state is not looked at.
  void QueueControl(int control, ControlEventType type = ControlEventType::Changed);
  // "Any other activity" of the window (a repaint, a mouse move).
  void QueueOther(int window);
  // Time runs out for the timed wait that reaches this step: it returns a None
  // event. A blocking WaitEvent passes over it.
  void QueueTimeout();
  // Runs `action` when WaitEvent reaches it, then goes on to the next step.
  // For checks in the middle of a session (EXPECT_... inside the action) and
  // for changes the User* steps do not cover.
  void QueueAction(std::function<void()> action, std::string description = "QueueAction");

  // Clicks the list view's row: that row becomes the only selected row and
  // gets the focus mark, the list view gets the keyboard focus and scrolls the
  // row into view if needed (not recorded as a ScrollRowIntoView request);
  // yields a Changed event. Row -1 is a click below the last row, which clears
  // the selection and keeps the focus mark. Another row that does not exist
  // is a script error.
  void UserSelectRow(int control, int row);
  // A double-click on the row: as UserSelectRow, but yields only the
  // Activated event (queue a UserSelectRow first for the click's Changed).
  void UserActivateRow(int control, int row);
  // Clicks a button: it gets the keyboard focus; yields Changed. A control
  // that is not a button, or a disabled button or window, is a script error.
  void UserClick(int control);
  // Replaces the text of an editable text field or multi-line field (CR LF
  // kept as given); the field gets the keyboard focus; yields Changed.
  void UserType(int control, std::string text);
  // Sets the client size of a window with a sizing border; yields Other.
  void UserResize(int window, int width, int height);
  // A window with a minimise button reports a 0 x 0 client area while
  // minimised; restoring brings back the former size. Both yield Other.
  void UserMinimize(int window);
  void UserRestore(int window);
  // Tab (Shift+Tab when backwards): the keyboard focus moves to the next
  // (previous) enabled tab stop of the window in creation order, wrapping
  // around; from a control outside the window, or none, to the first (last).
  // Yields Other.
  void UserPressTab(int window, bool backwards = false);
  // Enter: on a focused list view with a selected row, or a focused
  // single-line text field, yields Activated for it (marked byKeyboard); on a
  // focused button it is a click (Changed); anything else, Other.
  void UserPressEnter(int window);
  // Down: in a focused single-line text field yields DownKey; anything else,
  // Other (a list view's own moving is UserSelectRow's).
  void UserPressDown(int window);
  // A key combination pressed in the window; yields a Shortcut event carrying
  // the focused control (-1 when the focus is elsewhere).
  void UserPressShortcut(int window, Shortcut shortcut);
  // Delete: on a focused list view yields DeleteKey; anything else, Other.
  void UserPressDelete(int window);
  // A right-click on the list view's row: the row is selected (as by a
  // click, without the Changed event) and the list view gets the focus;
  // yields ContextMenu. Row -1 is a right-click below the rows, which keeps
  // the selection.
  void UserRightClickRow(int control, int row);
  // Types `letters` quickly one after the other into the list view, which gets
  // the focus: each letter selects the row that type-ahead gives for the
  // letters so far (TypeAhead.h); yields Changed when the selection moved,
  // Other when no row fits.
  void UserTypeAhead(int control, std::string letters);

  // ---- Prompt answers, each queue taken in order -------------------------

  // The answer of the next message box; it must be one of the box's buttons.
  void AnswerMessage(Answer answer);
  // The next message box is answered by a key, as a hasty user does: Enter
  // presses its default button, Escape closes it (LeastChangingAnswer).
  enum class MessageKey { Enter, Escape };
  void AnswerMessageByKey(MessageKey key);
  // The answer of the next box of captioned buttons: the index of the button
  // pressed, or Dialogs::kNoButton to close it. It takes its turn in the
  // queue of AnswerMessage.
  void AnswerButton(int index);
  // The answer of the next popup menu: the command of the item to choose, or
  // -1 to dismiss it. A disabled or unknown item is a script error.
  void AnswerMenu(int command);
  // The answer of the next open-file requester: the chosen full paths in
  // order. An empty vector is Cancel; more than one path needs a multi-select request.
  void AnswerOpenFile(std::vector<std::string> paths);
  // The next requester is left with a choice too long for what it can hand
  // over: it gives none, and LastChoiceTooLong says why.
  void AnswerOpenFileTooLong();
  // The answer of the next save-file requester, "" for Cancel; it takes its
  // turn in the queue of AnswerOpenFile.
  void AnswerSaveFile(std::string path);
  bool LastChoiceTooLong() const override { return lastChoiceTooLong_; }

  // ---- Inspection ---------------------------------------------------------

  // A number never used gives a shared empty record (open / exists false,
  // number -1). The reference to a window or control that has been opened or
  // created stays valid for the toolkit's lifetime and follows its state, also
  // when the number is opened or created again; take it after that first time.
  const ScriptedWindow& Window(int window) const;
  const ScriptedControl& Control(int control) const;
  // The existing controls of the window, in creation order.
  std::vector<int> ControlsOf(int window) const;
  // The window's enabled tab stops in creation order: the path Tab walks.
  std::vector<int> TabOrder(int window) const;
  int CurrentWindow() const { return currentWindow_; }    // -1 for none
  int ActiveWindow() const { return activeWindow_; }      // -1 for none
  int FocusedControl() const { return focusedControl_; }  // -1 for none
  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  const FrameMetrics& Metrics() const { return metrics_; }

  const std::vector<ShownMessageBox>& Messages() const { return messages_; }
  const std::vector<ShownRequester>& Requesters() const { return requesters_; }
  const std::vector<ShownMenu>& Menus() const { return menus_; }
  // Every event WaitEvent and WaitEventFor returned, in order.
  const std::vector<Event>& DeliveredEvents() const { return delivered_; }
  // The timeout of every WaitEventFor call, in order.
  const std::vector<int>& TimedWaits() const { return timedWaits_; }
  int DroppedCloseRequests() const { return droppedCloseRequests_; }
  const std::vector<std::string>& ScriptErrors() const { return scriptErrors_; }

  std::size_t PendingSteps() const { return steps_.size(); }
  std::size_t PendingMessageAnswers() const { return messageAnswers_.size(); }
  std::size_t PendingFileAnswers() const { return fileAnswers_.size(); }
  // Reports a script error naming whatever scripted steps or answers were
  // never used; nothing when all were.
  void VerifyScriptConsumed();

  // ---- Toolkit ------------------------------------------------------------

  bool OpenWindow(int window, int width, int height, std::string_view title,
                  unsigned flags) override;
  void ShowWindow(int window) override;
  void CloseWindow(int window) override;
  void EnableWindow(int window, bool enabled) override;
  void ActivateWindow(int window) override;
  void UseWindow(int window) override;
  int WindowClientWidth() override;
  int WindowClientHeight() override;
  WindowGeometry GetWindowGeometry(int window) override;
  // A title bar that would lie wholly off the screen is moved to the screen's
  // nearest edge.
  void SetWindowGeometry(int window, const WindowGeometry& geometry) override;
  WindowGeometry GetWindowFrame(int window) override;
  // The whole screen: one screen without task bars.
  WindowGeometry WorkAreaAt(int x, int y) override;
  Event WaitEvent() override;
  Event WaitEventFor(int timeoutMs) override;
  void SetPromptOwner(int window) override { promptOwner_ = window; }
  void PaintNow() override;
  // How often the program asked for its windows to be painted at once.
  int PaintsNow() const { return paintsNow_; }
  // Nothing is painted here; what a window shows is read from its controls.
  void PaintWindowNow(int /*window*/) override {}

  void CreateFrame(int control, const Rect& box, std::string_view caption) override;
  void CreateLabel(int control, const Rect& box, std::string_view text, bool bordered) override;
  void CreateButton(int control, const Rect& box, std::string_view caption,
                    bool isDefault) override;
  void CreateTextField(int control, const Rect& box, std::string_view text, bool readOnly) override;
  void CreateMultiLineField(int control, const Rect& box, std::string_view text) override;
  void CreateListView(int control, const Rect& box, std::string_view firstColumnTitle,
                      int firstColumnWidth) override;
  void CreateCodeView(int control, const Rect& box) override;

  void EnableControl(int control, bool enabled) override;
  void SetFocus(int control) override;
  int ControlHeight(int control) override;
  void ResizeControl(int control, const Rect& box) override;
  std::string GetText(int control, std::size_t maxChars) override;
  void SetText(int control, std::string_view text) override;
  void SetReadOnly(int control, bool readOnly) override;

  void AddColumn(int control, int index, std::string_view title, int width) override;
  void SetRows(int control, std::vector<ListRow> rows) override;
  void SetRowView(int control, std::size_t count, CellText cells) override;
  void RepaintRows(int control) override;
  int RowCount(int control) override;
  bool IsRowSelected(int control, int row) override;
  int SelectedRow(int control) override;
  void SetRowSelected(int control, int row, bool selected) override;
  void ScrollRowIntoView(int control, int row) override;
  void SetColumnWidth(int control, int column, int width) override;
  void ShowFirstColumn(int control) override;

  void SetCode(int control, std::string_view text, const std::vector<Token>& tokens,
               const std::vector<MarkedRange>& marks) override;
  int PopupMenu(const std::vector<MenuItem>& items) override;

  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  int ChooseButton(std::string_view title, std::string_view text,
                   const std::vector<std::string>& captions, int defaultButton, Icon icon) override;
  std::string SaveFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter) override;
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override;

 private:
  struct Step {
    std::string description;
    std::function<std::optional<Event>()> run;
    bool isTimeout = false;  // QueueTimeout: time passing, no event
  };

  void ReportScriptError(const std::string& message);
  void Queue(std::string description, std::function<std::optional<Event>()> run);
  Event NextEvent(bool isTimed);
  Event EventAfterScriptEnd();

  ScriptedWindow* FindOpenWindow(int window);
  ScriptedWindow* OpenWindowFor(int window, std::string_view operation);
  ScriptedControl* FindControl(int control);
  ScriptedControl* ControlFor(int control, std::string_view operation);
  ScriptedControl* ListViewFor(int control, std::string_view operation);
  ScriptedControl* CreateControl(int control, ControlKind kind, const Rect& box,
                                 std::string_view text);
  // The control as a user step finds it: existing, in an open, enabled
  // window, itself enabled; otherwise a script error and nullptr.
  ScriptedControl* UserReachableControl(int control, std::string_view step);
  ScriptedWindow* UserReachableWindow(int window, std::string_view step);
  // The window a prompt shown now belongs to (Toolkit::SetPromptOwner).
  int PromptOwnerWindow() const;
  void PlaceWindow(ScriptedWindow& window);
  void UpdateOuterSize(ScriptedWindow& window) const;
  std::string DescribeControl(int control) const;
  std::string DescribeOpenWindows() const;

  ScriptErrorHandler onScriptError_;
  std::vector<std::string> scriptErrors_;

  int screenWidth_ = 1920;
  int screenHeight_ = 1080;
  FrameMetrics metrics_;
  std::set<int> failingWindows_;
  int forcedListViewHeight_ = -1;
  bool autoAnswerOkBoxes_ = false;

  std::map<int, ScriptedWindow> windows_;
  std::map<int, ScriptedControl> controls_;
  std::map<int, std::pair<int, int>> sizesBeforeMinimize_;
  int currentWindow_ = -1;
  int activeWindow_ = -1;
  int promptOwner_ = -1;
  int focusedControl_ = -1;
  int nextOpenOrder_ = 1;
  int nextCreationOrder_ = 1;

  std::deque<Step> steps_;
  std::string lastStep_;
  std::size_t stepsRun_ = 0;
  int waitsAfterScriptEnd_ = 0;
  int paintsNow_ = 0;
  std::vector<Event> delivered_;
  std::vector<int> timedWaits_;
  int droppedCloseRequests_ = 0;

  // A scripted answer: a button, or a key that picks one.
  struct MessageAnswer {
    Answer button = Answer::Ok;
    std::optional<MessageKey> key;
    // An index of AnswerButton (kNoButton included) for a box of captions.
    std::optional<int> captioned;
  };
  std::deque<MessageAnswer> messageAnswers_;
  // An answer with no value is a choice too long to hand over.
  std::deque<std::optional<std::vector<std::string>>> fileAnswers_;
  bool lastChoiceTooLong_ = false;
  std::deque<int> menuAnswers_;
  std::vector<ShownMenu> menus_;
  std::vector<ShownMessageBox> messages_;
  std::vector<ShownRequester> requesters_;
};

}  // namespace quill
