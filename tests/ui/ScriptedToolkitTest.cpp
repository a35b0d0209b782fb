#include "ui/scripted/ScriptedToolkit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace quill {

// Found by argument-dependent lookup from inside GoogleTest.
bool operator==(const Event& a, const Event& b) {
  // All four members count, so a plain control event does not match one of type Activated.
  // Expectations that leave out the type compare against its default value.
  return a.kind == b.kind && a.window == b.window && a.control == b.control && a.type == b.type;
}

// GoogleTest calls this for failure messages; the enums are cast to int so that they print as
// numbers.
void PrintTo(const Event& event, std::ostream* out) {
  *out << "{kind " << static_cast<int>(event.kind) << ", window " << event.window << ", control "
       << event.control << ", type " << static_cast<int>(event.type) << "}";
}

namespace {

enum : int { kMain = 0, kDialog = 1 };
// Controls are addressed without naming a window, so these numbers must not clash between the two
// windows. The dialog's text field uses a literal 100.
enum : int {
  kFrame = 0,
  kList = 2,
  kRemove = 3,
  kSourceList = 5,
  kField = 22,
  kEdit = 26,
  kOk = 101
};

// Script errors are collected rather than failing the test, so that each test
// can say which errors it expects; TearDown fails on any it did not take.
class ScriptedToolkitTest : public ::testing::Test {
 protected:
  ScriptedToolkitTest() {
    // The handler writes to errors through this. It is set in the constructor body, when both
    // members have been built.
    toolkit.SetScriptErrorHandler(
        [this](const std::string& message) { errors.push_back(message); });
  }

  // Comparing with an empty vector, rather than testing for emptiness, makes a failure print the
  // messages that were left.
  void TearDown() override { EXPECT_EQ(errors, std::vector<std::string>{}); }

  // Takes the collected errors, leaving none for TearDown.
  std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }

  // Opens a window with a client area of 700 x 300. The controls go to the window opened just
  // before them, so the calls must stay in this order. A failed ASSERT_TRUE leaves only this
  // helper; the calling test goes on.
  void OpenMain() {
    ASSERT_TRUE(toolkit.OpenWindow(kMain, 700, 300, "Quillstash",
                                   kSystemMenu | kMinimizeButton | kScreenCentered));
    toolkit.CreateFrame(kFrame, {5, 5, 490, 290}, "Prozeduren");
    toolkit.CreateListView(kList, {10, 36, 225, 229}, "Name", 150);
    toolkit.CreateButton(kRemove, {10, 270, 225, 20}, "Entfernen", false);
    // The last argument makes this field read-only, which the refused-typing test relies on; kEdit
    // below accepts typing.
    toolkit.CreateTextField(kField, {505, 36, 160, 20}, "Procedures.proc", true);
    toolkit.CreateTextField(kEdit, {505, 77, 160, 20}, "", false);
  }

  // Unlike the main window this one has a sizing border and is centred over the active window; the
  // resize and centring tests depend on both.
  void OpenDialog() {
    ASSERT_TRUE(
        toolkit.OpenWindow(kDialog, 350, 300, "Beschreibung",
                           kSystemMenu | kMinimizeButton | kSizingBorder | kWindowCentered));
    toolkit.CreateMultiLineField(100, {5, 5, 340, 265}, "");
    toolkit.CreateButton(kOk, {5, 275, 167, 20}, "OK", true);
  }

  // Gives each row a single cell holding its own index, so a count of 3 yields "0", "1" and "2".
  // Any further columns are left for the toolkit to fill.
  void FillRows(int control, int count) {
    std::vector<ListRow> rows;
    for (int row = 0; row < count; ++row) rows.push_back({std::to_string(row)});
    toolkit.SetRows(control, std::move(rows));
  }

  ScriptedToolkit toolkit;
  std::vector<std::string> errors;
};

// Close requests concern a whole window, so their control is -1.
const Event kMainClose{EventKind::CloseRequest, kMain, -1};
const Event kDialogClose{EventKind::CloseRequest, kDialog, -1};

TEST_F(ScriptedToolkitTest, PlaysTheScriptInOrderAndLooksAtStateWhenAStepRuns) {
  OpenMain();
  FillRows(kList, 3);
  std::vector<std::string> trace;
  toolkit.QueueControl(kRemove);
  // An action yields no event of its own. It runs inside the second wait, on the way to the row
  // selection, which is why trace is still empty after the first wait.
  toolkit.QueueAction([&] { trace.push_back("action"); });
  toolkit.UserSelectRow(kList, 1);
  toolkit.UserType(100, "Eins\r\nZwei");  // the dialog opens only later
  toolkit.UserActivateRow(kList, 2);
  toolkit.QueueOther(kMain);
  toolkit.QueueClose(kMain);

  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Control, kMain, kRemove}));
  EXPECT_EQ(trace, std::vector<std::string>{});
  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Control, kMain, kList}));
  EXPECT_EQ(trace, std::vector<std::string>{"action"});
  EXPECT_EQ(toolkit.Control(kList).SelectedRows(), std::vector<int>{1});
  EXPECT_EQ(toolkit.Control(kList).FocusMarkedRow(), 1);
  EXPECT_EQ(toolkit.FocusedControl(), kList);

  OpenDialog();
  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Control, kDialog, 100}));
  EXPECT_EQ(toolkit.GetText(100, 31999), "Eins\r\nZwei");
  toolkit.CloseWindow(kDialog);
  // Closing the dialog leaves no window active, so the main window has to be activated explicitly.
  toolkit.ActivateWindow(kMain);

  EXPECT_EQ(toolkit.WaitEvent(),
            (Event{EventKind::Control, kMain, kList, ControlEventType::Activated}));
  EXPECT_EQ(toolkit.Control(kList).SelectedRows(), std::vector<int>{2});
  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Other, kMain, -1}));
  EXPECT_EQ(toolkit.WaitEvent(), kMainClose);
  // Six of the seven queued steps deliver an event; the action does not count.
  EXPECT_EQ(toolkit.DeliveredEvents().size(), 6u);
  toolkit.VerifyScriptConsumed();
}

// Once the script is empty, each wait returns a close request for the topmost open window, and
// repeats it until that window is closed. Four waits produce a single error, which lists the open
// windows by number and title.
TEST_F(ScriptedToolkitTest, ExhaustedScriptReportsOnceAndClosesTheWindowsFromTheTopDown) {
  OpenMain();
  OpenDialog();
  EXPECT_EQ(toolkit.WaitEvent(), kDialogClose);
  EXPECT_EQ(toolkit.WaitEvent(), kDialogClose);
  toolkit.CloseWindow(kDialog);
  EXPECT_EQ(toolkit.WaitEvent(), kMainClose);
  toolkit.CloseWindow(kMain);
  // With no window left open, the request still names the main window.
  EXPECT_EQ(toolkit.WaitEvent(), kMainClose);

  const std::vector<std::string> reported = TakeErrors();
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_NE(reported[0].find("WaitEvent with nothing queued"), std::string::npos) << reported[0];
  EXPECT_NE(reported[0].find("1 \"Beschreibung\""), std::string::npos) << reported[0];
}

TEST_F(ScriptedToolkitTest, TimedWaitsEndAtATimeoutStepWhichBlockingWaitsSleepThrough) {
  OpenMain();
  const Event none{EventKind::None, -1, -1};
  toolkit.QueueOther(kMain);
  toolkit.QueueTimeout();
  toolkit.QueueTimeout();  // nobody waits with a timeout here: slept through
  toolkit.QueueControl(kRemove);

  EXPECT_EQ(toolkit.WaitEventFor(0), (Event{EventKind::Other, kMain, -1}));
  // The first timeout step ends this wait with an event of kind None. The second is passed over by
  // the blocking wait that follows, which goes on to the button event.
  EXPECT_EQ(toolkit.WaitEventFor(250), none);
  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Control, kMain, kRemove}));
  // Only timed waits are recorded here, with their limits, including the one that found an event
  // at once.
  EXPECT_EQ(toolkit.TimedWaits(), (std::vector<int>{0, 250}));
  // Other, None and Control make three: the timeout that ended a wait counts as delivered, the one
  // slept through does not.
  EXPECT_EQ(toolkit.DeliveredEvents().size(), 3u);
  toolkit.VerifyScriptConsumed();

  // An exhausted script is not time passing: a timed wait ends the loops too.
  EXPECT_EQ(toolkit.WaitEventFor(100), kMainClose);
  EXPECT_EQ(TakeErrors().size(), 1u);
}

// Without a queued answer a Yes/No box gives No, a box with a cancel button gives Cancel, and a
// file requester returns an empty list. Each of the three prompts also reports an error.
TEST_F(ScriptedToolkitTest, UnscriptedPromptsReportWhatWasAskedAndGiveTheSafestAnswer) {
  OpenMain();
  EXPECT_EQ(toolkit.MessageBox("Wirklich löschen?", "Wollen sie?", Buttons::YesNo, Icon::Question),
            Answer::No);
  EXPECT_EQ(toolkit.MessageBox("Frage", "Speichern?", Buttons::YesNoCancel, Icon::Question),
            Answer::Cancel);
  EXPECT_TRUE(
      toolkit.OpenFileRequester("Datei wählen", "/home/", "a.pb", "PB|*.pb", false).empty());

  const std::vector<std::string> reported = TakeErrors();
  ASSERT_EQ(reported.size(), 3u);
  EXPECT_EQ(reported[0],
            "unscripted message box \"Wirklich löschen?\" with text \"Wollen sie?\", buttons "
            "Yes/No, icon question; answered No");
  EXPECT_NE(reported[2].find("open-file requester \"Datei wählen\""), std::string::npos);
  ASSERT_EQ(toolkit.Messages().size(), 2u);
  // The call names no window; the owner comes from the toolkit's own state.
  EXPECT_EQ(toolkit.Messages()[0].ownerWindow, kMain);
}

TEST_F(ScriptedToolkitTest, ScriptedAnswersAreTakenInOrderAndMustFitTheButtons) {
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerOpenFile({"/a/one.pb", "/a/two.pb", "/a/three.pb"});
  // An empty list is a scripted cancel, so unlike a missing answer it causes no error.
  toolkit.AnswerOpenFile({});

  EXPECT_EQ(toolkit.MessageBox("T", "Frage?", Buttons::YesNo, Icon::Question), Answer::Yes);
  // The second queued Yes does not fit an OK box. It is used up all the same, the box returns Ok,
  // and one error is reported, so nothing is left over at the final check.
  EXPECT_EQ(toolkit.MessageBox("Fehler!", "kaputt", Buttons::Ok, Icon::Error), Answer::Ok);
  EXPECT_EQ(TakeErrors().size(), 1u);  // Yes is no button of an OK box

  EXPECT_EQ(toolkit.OpenFileRequester("Importieren", "/a/", "", "PB|*.pb", true),
            (std::vector<std::string>{"/a/one.pb", "/a/two.pb", "/a/three.pb"}));
  EXPECT_TRUE(toolkit.OpenFileRequester("Liste", "/b/", "x.proc", "P|*.proc", false).empty());

  ASSERT_EQ(toolkit.Requesters().size(), 2u);
  EXPECT_EQ(toolkit.Requesters()[1].folder, "/b/");
  EXPECT_EQ(toolkit.Requesters()[1].fileName, "x.proc");
  EXPECT_EQ(toolkit.Requesters()[0].multiSelect, true);
  toolkit.VerifyScriptConsumed();
}

// Both kinds of leftover go into one message, and the next step is shown as a call with its window
// number, here 0 for kMain.
TEST_F(ScriptedToolkitTest, LeftoverScriptIsReported) {
  OpenMain();
  toolkit.QueueClose(kMain);
  toolkit.AnswerMessage(Answer::No);
  toolkit.VerifyScriptConsumed();
  EXPECT_EQ(TakeErrors(), std::vector<std::string>{
                              "script left over: 1 event steps never run (next: QueueClose(0)); "
                              "1 message answers never used"});
}

TEST_F(ScriptedToolkitTest, DisabledWindowDropsCloseRequestsAndRefusesUserInput) {
  OpenMain();
  OpenDialog();
  toolkit.EnableWindow(kMain, false);
  toolkit.QueueClose(kMain);
  toolkit.UserClick(kRemove);
  toolkit.UserType(kEdit, "x");
  toolkit.UserClick(kOk);

  // One wait runs through all four steps and stops at the first that yields an event, the dialog's
  // button. The close request is dropped and merely counted, while the click and the typing on the
  // disabled window each report an error.
  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Control, kDialog, kOk}));
  EXPECT_EQ(toolkit.DroppedCloseRequests(), 1);
  EXPECT_EQ(toolkit.GetText(kEdit, 100), "");
  EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(ScriptedToolkitTest, DisabledOrUnfitControlsRefuseUserSteps) {
  OpenMain();
  // This takes effect at once, before the queued steps below run.
  toolkit.EnableControl(kRemove, false);
  toolkit.UserClick(kRemove);       // disabled
  toolkit.UserClick(kField);        // not a button
  toolkit.UserType(kField, "x");    // read-only
  toolkit.UserSelectRow(kList, 0);  // no rows
  toolkit.QueueClose(kMain);

  // Each refused step reports an error and yields no event, so a single wait passes all four and
  // returns the close request. A refused click does not move the focus either, hence -1 below.
  EXPECT_EQ(toolkit.WaitEvent(), kMainClose);
  EXPECT_EQ(TakeErrors().size(), 4u);
  EXPECT_EQ(toolkit.FocusedControl(), -1);
}

// One starting position for the Tab key and the control expected to have the focus afterwards.
struct TabCase {
  const char* name;
  int focusedBefore;  // -1: nothing focused
  bool backwards;
  int expected;
};

// Shows the case name in failure output instead of the raw bytes of the struct.
void PrintTo(const TabCase& tab, std::ostream* out) {
  *out << tab.name;
}

class TabWalkTest : public ScriptedToolkitTest, public ::testing::WithParamInterface<TabCase> {};

// Tab stops in creation order: 2, 3 (disabled), 22, 26; the frame is none.
TEST_P(TabWalkTest, MovesToTheNextEnabledTabStopWrappingAround) {
  const TabCase& tab = GetParam();
  OpenMain();
  toolkit.EnableControl(kRemove, false);
  // Focus may be set on a disabled control, which the FromDisabledControl case uses as its
  // starting point.
  if (tab.focusedBefore != -1) toolkit.SetFocus(tab.focusedBefore);
  toolkit.UserPressTab(kMain, tab.backwards);
  // The Tab press arrives as an event of kind Other for the window, and the focus has moved by the
  // time the wait returns.
  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Other, kMain, -1}));
  EXPECT_EQ(toolkit.FocusedControl(), tab.expected);
}

// Forward from 2 skips the disabled 3 and lands on 22; forward from 26 wraps to 2. With nothing
// focused, forward takes the first enabled stop and backward the last.
INSTANTIATE_TEST_SUITE_P(Cases, TabWalkTest,
                         ::testing::Values(TabCase{"ForwardSkipsDisabled", kList, false, kField},
                                           TabCase{"ForwardWraps", kEdit, false, kList},
                                           TabCase{"BackwardSkipsDisabled", kField, true, kList},
                                           TabCase{"BackwardWraps", kList, true, kEdit},
                                           TabCase{"FromDisabledControl", kRemove, false, kField},
                                           TabCase{"NothingFocusedForward", -1, false, kList},
                                           TabCase{"NothingFocusedBackward", -1, true, kEdit}),
                         [](const ::testing::TestParamInfo<TabCase>& caseInfo) {
                           // GoogleTest builds the test names from this, so case names must be
                           // unique and made of letters, digits or underscores.
                           return std::string(caseInfo.param.name);
                         });

TEST_F(ScriptedToolkitTest, TabOrderListsTheEnabledTabStops) {
  OpenMain();
  toolkit.EnableControl(kField, false);
  EXPECT_EQ(toolkit.TabOrder(kMain), (std::vector<int>{kList, kRemove, kEdit}));
}

TEST_F(ScriptedToolkitTest, ScrollsOnlyWhenTheRowIsNotAtLeastPartlyVisible) {
  OpenMain();
  FillRows(kList, 100);
  // Held by reference, so every check below sees the current state of the list.
  const ScriptedControl& list = toolkit.Control(kList);
  EXPECT_EQ(list.fullRows, 12);  // 229 pixels: 12 rows and part of a 13th
  EXPECT_EQ(list.partialRow, true);

  toolkit.ScrollRowIntoView(kList, 12);  // the partly visible one
  EXPECT_EQ(list.topRow, 0);
  toolkit.ScrollRowIntoView(kList, 40);
  // A row below the view becomes the last full row: 40 - 12 + 1 = 29. Row 41 is then the partly
  // visible one, so asking for it does not scroll.
  EXPECT_EQ(list.topRow, 29);
  EXPECT_EQ(list.lastScrolledRow, 40);
  toolkit.ScrollRowIntoView(kList, 41);
  EXPECT_EQ(list.topRow, 29);
  toolkit.ScrollRowIntoView(kList, 5);
  // A row above the view becomes the top row itself.
  EXPECT_EQ(list.topRow, 5);
  toolkit.ScrollRowIntoView(kList, 100);  // no such row

  // One entry for each request, in the order 12, 40, 41, 5, 100. The row that does not exist is
  // recorded as not scrolled, reports no error and leaves lastScrolledRow at 5.
  const std::vector<bool> expected{false, true, false, true, false};
  std::vector<bool> scrolled;
  for (const ScrollRequest& request : list.scrollRequests) scrolled.push_back(request.scrolled);
  EXPECT_EQ(scrolled, expected);
  EXPECT_EQ(list.lastScrolledRow, 5);
}

TEST_F(ScriptedToolkitTest, SetRowsReplacesEveryRowAndTheirMarks) {
  OpenMain();
  toolkit.AddColumn(kList, 1, "Parameter", 300);
  toolkit.AddColumn(kList, 2, "Zeile", 80);
  FillRows(kList, 4);
  toolkit.SetRowSelected(kList, 2, true);
  // With three columns, short rows are padded with empty cells and the fourth cell "extra" is cut
  // off. Row 2 was selected before, but no mark carries over to the new rows.
  toolkit.SetRows(kList, {{"A", "(x)", "3"}, {"B"}, {"C", "(keine)", "9", "extra"}, {}});

  EXPECT_EQ(toolkit.Control(kList).RowTexts(),
            (std::vector<ListRow>{
                {"A", "(x)", "3"}, {"B", "", ""}, {"C", "(keine)", "9"}, {"", "", ""}}));
  EXPECT_EQ(toolkit.Control(kList).SelectedRows(), std::vector<int>{});
  EXPECT_EQ(toolkit.Control(kList).FocusMarkedRow(), -1);
  toolkit.SetRowSelected(kList, 1, true);
  toolkit.SetRowSelected(kList, 2, true);  // single selection: row 1 loses both marks
  EXPECT_EQ(toolkit.Control(kList).SelectedRows(), std::vector<int>{2});
  // Deselecting a row removes its focus mark along with its selection.
  toolkit.SetRowSelected(kList, 2, false);
  EXPECT_EQ(toolkit.IsRowSelected(kList, 2), false);
  EXPECT_EQ(toolkit.Control(kList).FocusMarkedRow(), -1);
}

TEST_F(ScriptedToolkitTest, WindowsAreCentredOnTheScreenOrOverTheActiveWindow) {
  // The position is worked out when a window opens, so the screen size must be set first. Here x
  // is 960 - 358 = 602 and y is 540 - 173 = 367.
  toolkit.SetScreenSize(1921, 1081);
  OpenMain();  // outer 716 x 346
  EXPECT_EQ(toolkit.Window(kMain).x, 1921 / 2 - 716 / 2);
  EXPECT_EQ(toolkit.Window(kMain).y, 1081 / 2 - 346 / 2);

  toolkit.MoveWindowTo(kMain, 101, 51);
  OpenDialog();  // outer 366 x 346
  // The centre of the main window less half the dialog's width: 101 + 358 - 183 = 276. Both
  // windows are 346 high, so they share the same y.
  EXPECT_EQ(toolkit.Window(kDialog).x, 101 + 358 - 183);
  EXPECT_EQ(toolkit.Window(kDialog).y, 51);
  EXPECT_EQ(toolkit.ActiveWindow(), kDialog);
  toolkit.CloseWindow(kDialog);
  EXPECT_EQ(toolkit.ActiveWindow(), -1);
  toolkit.ActivateWindow(kMain);

  toolkit.MoveWindowTo(kMain, -500, -20);
  OpenDialog();
  // Centring would give -500 + 358 - 183 = -325, so the position is held at the screen edge.
  EXPECT_EQ(toolkit.Window(kDialog).x, 0);
  EXPECT_EQ(toolkit.Window(kDialog).y, 0);
  toolkit.CloseWindow(kDialog);

  OpenDialog();  // no window is active now
  EXPECT_EQ(toolkit.Window(kDialog).x, 1921 / 2 - 183);
  EXPECT_EQ(toolkit.Window(kDialog).y, 1081 / 2 - 173);
}

TEST_F(ScriptedToolkitTest, ClosingAWindowEndsItsControlsAndFocus) {
  OpenMain();
  OpenDialog();
  toolkit.SetFocus(100);
  // Makes the main window current while the dialog still has the focus, so that closing the dialog
  // can be seen to clear the focus and leave the current window alone.
  toolkit.UseWindow(kMain);
  toolkit.CloseWindow(kDialog);
  EXPECT_EQ(toolkit.Window(kDialog).open, false);
  EXPECT_EQ(toolkit.Control(kOk).exists, false);
  EXPECT_EQ(toolkit.FocusedControl(), -1);
  EXPECT_EQ(toolkit.CurrentWindow(), kMain);
  EXPECT_EQ(toolkit.ControlsOf(kDialog), std::vector<int>{});

  // The closed control can still be looked up, but changing it reports an error.
  toolkit.SetText(kOk, "gone");
  EXPECT_EQ(TakeErrors().size(), 1u);
}

TEST_F(ScriptedToolkitTest, ResizeAndMinimiseChangeTheReportedClientSize) {
  OpenMain();
  OpenDialog();
  toolkit.UserResize(kDialog, 500, 400);
  toolkit.UserMinimize(kDialog);
  toolkit.UserRestore(kDialog);
  toolkit.UserResize(kMain, 800, 600);  // no sizing border

  toolkit.WaitEvent();
  // The size is asked for without naming a window; it is that of the current one, the dialog
  // opened last. Each change shows only after the wait that runs its step.
  EXPECT_EQ(toolkit.WindowClientWidth(), 500);
  EXPECT_EQ(toolkit.Window(kDialog).outerHeight, 400 + 30 + 16);
  toolkit.WaitEvent();
  EXPECT_EQ(toolkit.WindowClientHeight(), 0);
  toolkit.WaitEvent();
  EXPECT_EQ(toolkit.WindowClientHeight(), 400);
  EXPECT_EQ(toolkit.WaitEvent(), kDialogClose);  // the refused resize left nothing
  EXPECT_EQ(toolkit.Window(kMain).clientWidth, 700);
  // One error is for resizing a window without a sizing border, the other for the exhausted
  // script.
  EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(ScriptedToolkitTest, ReportedHeightAndTextLimit) {
  // Changes only the height that list views report; the list keeps its real height of 229 and the
  // button still reports 20.
  toolkit.ForceListViewHeight(221);
  OpenMain();
  EXPECT_EQ(toolkit.ControlHeight(kList), 221);
  EXPECT_EQ(toolkit.Control(kList).height, 229);
  EXPECT_EQ(toolkit.ControlHeight(kRemove), 20);
  toolkit.SetReportedHeight(kRemove, 24);
  EXPECT_EQ(toolkit.ControlHeight(kRemove), 24);

  toolkit.SetText(kEdit, "abcdef");
  EXPECT_EQ(toolkit.GetText(kEdit, 4), "abcd");
  // A value of -1 keeps that coordinate or size as it was.
  toolkit.ResizeControl(kEdit, {-1, 90, 170, -1});
  EXPECT_EQ(toolkit.Control(kEdit).x, 505);
  EXPECT_EQ(toolkit.Control(kEdit).y, 90);
  EXPECT_EQ(toolkit.Control(kEdit).width, 170);
  EXPECT_EQ(toolkit.Control(kEdit).height, 20);
}

TEST_F(ScriptedToolkitTest, FailingWindowDoesNotOpen) {
  toolkit.FailOpenWindow(kDialog);
  OpenMain();
  // The refusal is only the false result: no script error is reported, and the main window stays
  // current and active.
  EXPECT_EQ(toolkit.OpenWindow(kDialog, 350, 300, "Beschreibung", kWindowCentered), false);
  EXPECT_EQ(toolkit.Window(kDialog).open, false);
  EXPECT_EQ(toolkit.CurrentWindow(), kMain);
  EXPECT_EQ(toolkit.ActiveWindow(), kMain);
}

TEST_F(ScriptedToolkitTest, EnterActivatesTheSelectedRowOrClicksTheFocusedButton) {
  OpenMain();
  FillRows(kList, 2);
  toolkit.UserSelectRow(kList, 1);
  toolkit.UserPressEnter(kMain);
  toolkit.UserPressTab(kMain);
  toolkit.UserPressEnter(kMain);
  // The unchecked waits take the row selection and the Tab press. Selecting a row focuses the
  // list, so the first Enter activates row 1; Tab then moves on to the button, which the second
  // Enter clicks.
  toolkit.WaitEvent();
  EXPECT_EQ(toolkit.WaitEvent(),
            (Event{EventKind::Control, kMain, kList, ControlEventType::Activated}));
  toolkit.WaitEvent();
  EXPECT_EQ(toolkit.WaitEvent(), (Event{EventKind::Control, kMain, kRemove}));
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Uses no fixture, because the fixture would install an error handler. Each block runs in a child
// process whose error output must match the given text.
TEST(ScriptedToolkitDeathTest, AbortsWithoutAHandlerAndWhenTheProgramIgnoresTheEnd) {
  EXPECT_DEATH(
      {
        ScriptedToolkit toolkit;
        toolkit.WaitEvent();
      },
      "WaitEvent with nothing queued");
  EXPECT_DEATH(
      {
        ScriptedToolkit toolkit([](const std::string&) {});
        for (;;) toolkit.WaitEvent();
      },
      "keeps waiting");
}

}  // namespace
}  // namespace quill
