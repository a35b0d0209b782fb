/*
 * Tests how the toolkit opens, places, disables and closes real Qt windows and how what happens to
 * them reaches the program as queued events. A typical test opens a window by number, adds
 * controls, empties the queue with TakeEvents so that events of the set-up do not count, then acts
 * on the widgets and compares what follows. The blocking waits are tested with timers that click a
 * button while the wait runs.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "QtTestSupport.h"
#include "ui/qt/QtToolkit.h"

namespace quill {
namespace {

using test::CloseRequest;
using test::ControlEvent;
using test::OtherEvent;
using test::TakeEvents;

// Without kSizingBorder the window keeps a fixed size.
constexpr unsigned kMainFrame = kSystemMenu | kMinimizeButton | kScreenCentered;
constexpr unsigned kDialogFrame = kSystemMenu | kMinimizeButton | kSizingBorder | kWindowCentered;

class QtWindowTest : public ::testing::Test {
 protected:
  QtToolkit toolkit;
};

TEST_F(QtWindowTest, MainWindowHasItsClientSizeIsFixedAndCentredOnTheScreen) {
  ASSERT_TRUE(toolkit.OpenWindow(0, 700, 300, "Quillstash", kMainFrame));
  QWidget& window = *toolkit.WindowWidget(0);
  TakeEvents(toolkit);

  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(window.windowTitle(), QStringLiteral("Quillstash"));
  EXPECT_EQ(window.size(), QSize(700, 300));
  // Equal minimum and maximum sizes are what makes the window fixed.
  EXPECT_EQ(window.minimumSize(), QSize(700, 300));
  EXPECT_EQ(window.maximumSize(), QSize(700, 300));
  EXPECT_EQ(toolkit.WindowClientWidth(), 700);
  EXPECT_EQ(toolkit.WindowClientHeight(), 300);
  const Qt::WindowFlags flags = window.windowFlags();
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));

  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  const QRect frame = window.frameGeometry();
  // Each half is rounded down by itself, which can differ by one from halving the difference: 1000
  // and 701 give 500 - 350 = 150, not 149.
  EXPECT_EQ(frame.x(), screen.width() / 2 - frame.width() / 2);
  EXPECT_EQ(frame.y(), screen.height() / 2 - frame.height() / 2);
}

TEST_F(QtWindowTest, DialogIsResizableAndCentredOverTheActiveWindowClampedAtZero) {
  struct Row {
    const char* name;
    QPoint mainAt;
  };
  for (const Row& row : {Row{"centred", {300, 200}}, Row{"clamped at the top left", {0, 0}}}) {
    // A toolkit for each row, so the numbers 0 and 1 are free again in the second round.
    QtToolkit tk;
    ASSERT_TRUE(tk.OpenWindow(0, 200, 100, "Main", kSystemMenu));
    QWidget& main = *tk.WindowWidget(0);
    main.move(row.mainAt);
    // The dialog is centred over the active window, so this one must be active before the dialog
    // opens.
    ASSERT_TRUE(test::MakeActive(main)) << row.name;

    ASSERT_TRUE(tk.OpenWindow(1, 350, 300, "Beschreibung - \"Foo\"", kDialogFrame));
    QWidget& dialog = *tk.WindowWidget(1);
    EXPECT_EQ(dialog.size(), QSize(350, 300)) << row.name;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Beschreibung - \"Foo\"")) << row.name;
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize()) << row.name;
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) << row.name;
    // A window manager keeps it with the main window, and Qt blocks the main
    // window's input while it is open.
    ASSERT_NE(dialog.windowHandle(), nullptr);
    EXPECT_EQ(dialog.windowHandle()->transientParent(), main.windowHandle()) << row.name;
    EXPECT_EQ(dialog.windowModality(), Qt::WindowModal) << row.name;

    const QRect over = main.frameGeometry();
    const QRect frame = dialog.frameGeometry();
    // Leaving frames aside, a 350 x 300 dialog over the 200 x 100 window at (300, 200) comes to
    // (225, 100). Over the window at (0, 0) it would be at (-75, -100), which is clamped to (0,
    // 0).
    const int x = over.x() + over.width() / 2 - frame.width() / 2;
    const int y = over.y() + over.height() / 2 - frame.height() / 2;
    EXPECT_EQ(frame.topLeft(), QPoint(std::max(x, 0), std::max(y, 0))) << row.name;
  }
}

TEST_F(QtWindowTest, TitleShowsItsBytesAsWritten) {
  // The single bytes \xF6 and \xDF must show as the letters they stand for. Qt reads "[*]" in a
  // title as the place of its modified mark and would remove it, so it has to be kept from doing
  // so.
  ASSERT_TRUE(toolkit.OpenWindow(0, 100, 100,
                                 "Beschreibung - \"Gr\xF6\xDF"
                                 "e[*]\"",
                                 0));
  // What the window system shows, after Qt's treatment of "[*]".
  EXPECT_EQ(toolkit.WindowWidget(0)->windowHandle()->title().toStdU16String(),
            u"Beschreibung - \"Größe[*]\"");
  EXPECT_FALSE(toolkit.OpenWindow(0, 100, 100, "again", 0)) << "the number is taken";
}

TEST_F(QtWindowTest, CloseRequestBecomesAnEventAndTheWindowStays) {
  ASSERT_TRUE(toolkit.OpenWindow(0, 200, 100, "Main", kSystemMenu));
  QWidget& window = *toolkit.WindowWidget(0);
  TakeEvents(toolkit);

  // False because the window refuses to close by itself; the request is queued and the program
  // decides.
  EXPECT_FALSE(window.close());
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{CloseRequest(0)});
}

TEST_F(QtWindowTest, DisabledWindowTakesNoInputAndGetsItsFocusBackWhenEnabled) {
  ASSERT_TRUE(toolkit.OpenWindow(0, 300, 100, "Main", kSystemMenu));
  toolkit.CreateButton(1, {5, 5, 80, 20}, "Entfernen", false);
  toolkit.CreateTextField(2, {5, 30, 80, 20}, "", false);
  QWidget& window = *toolkit.WindowWidget(0);
  ASSERT_TRUE(test::MakeActive(window));
  toolkit.SetFocus(2);
  ASSERT_EQ(QApplication::focusWidget(), toolkit.ControlWidget(2));
  TakeEvents(toolkit);

  toolkit.EnableWindow(0, false);
  // The close request, the click and the typing below must all vanish while the window is
  // disabled, without being queued for later.
  EXPECT_FALSE(window.close());
  QTest::mouseClick(toolkit.ControlWidget(1), Qt::LeftButton);
  QTest::keyClicks(toolkit.ControlWidget(2), "abc");
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{});
  EXPECT_EQ(toolkit.GetText(2, 100), "");
  // isEnabledTo leaves the window's own state out of account, so it shows that the button was not
  // disabled itself.
  EXPECT_TRUE(toolkit.ControlWidget(1)->isEnabledTo(&window))
      << "the controls keep their own state";
  EXPECT_TRUE(window.isVisible());

  toolkit.EnableWindow(0, true);
  EXPECT_EQ(window.focusWidget(), toolkit.ControlWidget(2));
  QTest::mouseClick(toolkit.ControlWidget(1), Qt::LeftButton);
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{ControlEvent(0, 1)});
}

TEST_F(QtWindowTest, FocusGivenWhileDisabledArrivesWhenEnabled) {
  ASSERT_TRUE(toolkit.OpenWindow(0, 300, 100, "Main", kSystemMenu));
  toolkit.CreateButton(1, {5, 5, 80, 20}, "A", false);
  toolkit.CreateButton(2, {5, 30, 80, 20}, "B", false);
  ASSERT_TRUE(test::MakeActive(*toolkit.WindowWidget(0)));
  toolkit.SetFocus(1);
  toolkit.EnableWindow(0, false);
  // A disabled window cannot take the focus now, so the request has to be remembered, and it wins
  // over button 1, which had the focus before.
  toolkit.SetFocus(2);
  toolkit.EnableWindow(0, true);
  EXPECT_EQ(QApplication::focusWidget(), toolkit.ControlWidget(2));
}

TEST_F(QtWindowTest, ResizeAndTypingEndTheWaitAsOneOtherEventEach) {
  ASSERT_TRUE(toolkit.OpenWindow(1, 350, 300, "Dialog", kDialogFrame));
  toolkit.CreateTextField(5, {5, 5, 100, 20}, "", false);
  QWidget& window = *toolkit.WindowWidget(1);
  TakeEvents(toolkit);

  window.resize(500, 400);
  // No events are taken between the two calls, so both resizes fall into one Other event, and the
  // client size is that of the last.
  window.resize(510, 410);
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{OtherEvent(1)}) << "a burst is one event";
  EXPECT_EQ(toolkit.WindowClientWidth(), 510);
  EXPECT_EQ(toolkit.WindowClientHeight(), 410);

  QTest::keyClicks(toolkit.ControlWidget(5), "xy");
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{OtherEvent(1)});
  // Only typing is reported; a text set by the program gives no event.
  toolkit.SetText(5, "set by the program");
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{});
}

TEST_F(QtWindowTest, WaitBlocksUntilAnEventAndRunsDeferredDeletions) {
  ASSERT_TRUE(toolkit.OpenWindow(0, 300, 100, "Main", kSystemMenu));
  toolkit.CreateButton(3, {5, 5, 80, 20}, "OK", true);
  TakeEvents(toolkit);
  auto* button = static_cast<QPushButton*>(toolkit.ControlWidget(3));

  // QPointer turns null when its object is deleted, which makes the deferred deletion visible
  // after the wait.
  QPointer<QObject> doomed = new QObject;
  doomed->deleteLater();
  // The button is the timer's context object, so the click is dropped if the button is gone by
  // then.
  QTimer::singleShot(20, button, [button] { button->click(); });
  EXPECT_EQ(toolkit.WaitEvent(), ControlEvent(0, 3));
  EXPECT_TRUE(doomed.isNull());
}

TEST_F(QtWindowTest, TimedWaitEndsWithTheFirstEventOrNoneWhenTimeRunsOut) {
  ASSERT_TRUE(toolkit.OpenWindow(0, 300, 100, "Main", kSystemMenu));
  toolkit.CreateButton(3, {5, 5, 80, 20}, "OK", true);
  TakeEvents(toolkit);
  auto* button = static_cast<QPushButton*>(toolkit.ControlWidget(3));
  // What a timed wait gives when nothing came: no window and no control.
  const Event none{EventKind::None, -1, -1};

  EXPECT_EQ(toolkit.WaitEventFor(0), none);
  EXPECT_EQ(toolkit.WaitEventFor(30), none);

  QElapsedTimer clock;
  clock.start();
  QTimer::singleShot(20, button, [button] { button->click(); });
  // The limit of 60 s and the bound of 30 s lie far from the 20 ms timer, so even a slow run shows
  // clearly which of them ended the wait.
  EXPECT_EQ(toolkit.WaitEventFor(60000), ControlEvent(0, 3));
  EXPECT_LT(clock.elapsed(), 30000) << "the event ends the wait, not the timeout";

  // Clicked outside a wait, so the event is already queued when the poll with time 0 looks.
  button->click();
  EXPECT_EQ(toolkit.WaitEventFor(0), ControlEvent(0, 3)) << "a poll takes what is queued";
  EXPECT_EQ(toolkit.WaitEventFor(0), none);
}

TEST_F(QtWindowTest, ClosedWindowTakesItsControlsAndWaitingEventsWithIt) {
  ASSERT_TRUE(toolkit.OpenWindow(0, 300, 100, "Main", kSystemMenu));
  ASSERT_TRUE(toolkit.OpenWindow(1, 300, 100, "Dialog", kDialogFrame));
  toolkit.CreateButton(101, {5, 5, 80, 20}, "OK", true);
  TakeEvents(toolkit);
  // The click's event stays in the queue, so CloseWindow has one to drop.
  QTest::mouseClick(toolkit.ControlWidget(101), Qt::LeftButton);

  // Opening window 1 made it the current one; window 0 is chosen again before window 1 goes.
  toolkit.UseWindow(0);
  toolkit.CloseWindow(1);
  EXPECT_EQ(toolkit.WindowWidget(1), nullptr);
  EXPECT_EQ(toolkit.ControlWidget(101), nullptr);
  EXPECT_EQ(toolkit.GetText(101, 10), "");
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{});
  EXPECT_EQ(toolkit.WindowClientWidth(), 300) << "window 0 stays current";
  // Closing frees the number, so it can be opened again.
  ASSERT_TRUE(toolkit.OpenWindow(1, 300, 100, "Dialog again", kDialogFrame));
}

}  // namespace
}  // namespace quill
