/*
 * Drives a QtToolkit through its own calls and through simulated keys, then compares the Qt
 * widgets behind the controls with what the toolkit reports back. Callers choose the control
 * numbers, and ControlWidget gives the widget for a number so that a test can look at properties
 * the toolkit itself does not expose. The fixture opens window 0 before each test, and the
 * creation calls rely on it without naming it. Tests that move the focus make the window active
 * first, because Qt gives keyboard focus only inside an active window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "QtTestSupport.h"
#include "ui/qt/FrameBox.h"
#include "ui/qt/QtToolkit.h"

namespace quill {
namespace {

using test::OtherEvent;
using test::TakeEvents;

class QtControlTest : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so no test goes on without its
  // window.
  void SetUp() override {
    ASSERT_TRUE(toolkit.OpenWindow(0, 700, 300, "Quillstash", kSystemMenu | kMinimizeButton));
  }

  QtToolkit toolkit;
};

TEST_F(QtControlTest, EveryKindStandsWhereItWasPutAndReportsItsHeight) {
  toolkit.CreateFrame(0, {5, 5, 490, 290}, "Prozeduren");
  toolkit.CreateLabel(1, {10, 20, 225, 16}, "Gespeicherte Prozeduren:", false);
  toolkit.CreateListView(2, {10, 36, 225, 229}, "Name", 150);
  toolkit.CreateButton(3, {10, 270, 225, 20}, "Entfernen", false);
  toolkit.CreateButton(10, {240, 36, 20, 16}, ">>", false);
  toolkit.CreateLabel(21, {505, 20, 185, 16}, "Prozeduren-Liste:", true);
  toolkit.CreateTextField(22, {505, 36, 160, 20}, "/home/user/Procedures.proc", true);
  toolkit.CreateMultiLineField(100, {5, 5, 340, 265}, "");

  // Each kind has to keep exactly the rectangle it was given, whatever size the widget would
  // prefer in the current font. Field 22, for example, must stay 20 pixels high, and ControlHeight
  // must say 20 as well.
  const std::pair<int, QRect> expected[] = {
      {0, {5, 5, 490, 290}},    {1, {10, 20, 225, 16}},  {2, {10, 36, 225, 229}},
      {3, {10, 270, 225, 20}},  {10, {240, 36, 20, 16}}, {21, {505, 20, 185, 16}},
      {22, {505, 36, 160, 20}}, {100, {5, 5, 340, 265}},
  };
  for (const auto& [control, geometry] : expected) {
    EXPECT_EQ(toolkit.ControlWidget(control)->geometry(), geometry) << "control " << control;
    EXPECT_EQ(toolkit.ControlHeight(control), geometry.height()) << "control " << control;
  }
}

TEST_F(QtControlTest, KindsCarryTheirOptions) {
  toolkit.CreateFrame(0, {5, 5, 490, 290}, "Optionen & Extras");
  toolkit.CreateLabel(1, {10, 20, 225, 16}, "<b>plain</b>", false);
  toolkit.CreateLabel(2, {10, 40, 225, 16}, "Prozeduren-Liste:", true);
  toolkit.CreateButton(3, {10, 60, 100, 20}, "OK", true);
  toolkit.CreateButton(4, {120, 60, 100, 20}, "Abbrechen", false);
  toolkit.CreateTextField(5, {10, 90, 160, 20}, "", true);
  toolkit.CreateMultiLineField(6, {10, 120, 300, 100}, "");

  // A single ampersand marks a shortcut letter in Qt captions, so the frame holds it doubled.
  // GetText at the end of this test must still give the single one that was set.
  EXPECT_EQ(static_cast<FrameBox*>(toolkit.ControlWidget(0))->Caption(),
            QStringLiteral("Optionen && Extras"));
  // The tags have to appear as typed. A QLabel left at its automatic format would recognise them
  // as rich text and show a bold word instead.
  auto* plain = static_cast<QLabel*>(toolkit.ControlWidget(1));
  EXPECT_EQ(plain->textFormat(), Qt::PlainText);
  EXPECT_EQ(plain->frameShape(), QFrame::NoFrame);
  auto* bordered = static_cast<QLabel*>(toolkit.ControlWidget(2));
  EXPECT_EQ(bordered->frameShape(), QFrame::Panel);
  EXPECT_EQ(bordered->frameShadow(), QFrame::Sunken);
  EXPECT_TRUE(static_cast<QPushButton*>(toolkit.ControlWidget(3))->isDefault());
  EXPECT_FALSE(static_cast<QPushButton*>(toolkit.ControlWidget(4))->isDefault());
  EXPECT_TRUE(static_cast<QLineEdit*>(toolkit.ControlWidget(5))->isReadOnly());
  auto* field = static_cast<QPlainTextEdit*>(toolkit.ControlWidget(6));
  EXPECT_EQ(field->lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(field->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(field->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(toolkit.GetText(0, 100), "Optionen & Extras");
}

TEST_F(QtControlTest, FrameSetsItsCaptionIntoTheTopEdgeAboveTheControlsInIt) {
  toolkit.CreateFrame(0, {5, 5, 490, 290}, "Prozeduren");
  auto& frame = *static_cast<FrameBox*>(toolkit.ControlWidget(0));
  // grab() renders the widget into a pixmap by itself, so the window need not be visible on a
  // screen for the pixels to be examined.
  const QImage drawn = frame.grab().toImage();
  const QRect caption = FrameBox::CaptionArea(frame.Caption(), frame.font(), frame.width());
  const QColor face = frame.palette().color(QPalette::Window);
  // Any pixel that differs from the window colour counts as drawn, which keeps the test
  // independent of the colours the frame uses for its lines.
  const auto isLine = [&](int x, int y) { return drawn.pixelColor(x, y) != face; };

  const int middle = caption.height() / 2;
  EXPECT_TRUE(isLine(2, middle)) << "the top edge passes through the caption's middle";
  EXPECT_TRUE(isLine(caption.right() + 10, middle));
  EXPECT_FALSE(isLine(caption.left() - 1, middle)) << "a gap before the caption";
  EXPECT_FALSE(isLine(caption.right() + 1, middle)) << "a gap after the caption";
  // Controls start 15 pixels below the frame's top: only its sides reach there.
  EXPECT_LE(caption.bottom(), 15);
  // The loop leaves out three pixels at either end, where the frame's sides run. It stops at the
  // first hit, since a stray horizontal line would otherwise report a failure for nearly every x.
  for (int x = 3; x < frame.width() - 3; ++x) {
    if (isLine(x, 15)) {
      ADD_FAILURE() << "the frame draws into the controls' row at x " << x;
      break;
    }
  }
  // The sides must be drawn at this same height, which shows that the loop looked at a row the
  // frame really crosses.
  EXPECT_TRUE(isLine(0, 15));
  EXPECT_TRUE(isLine(frame.width() - 2, 15));
}

TEST_F(QtControlTest, ResizeKeepsEveryValueGivenAsMinusOne) {
  toolkit.CreateButton(101, {5, 275, 167, 20}, "OK", true);
  // Only y and width are given here, so x stays 5 and height stays 20: the result is 5, 375, 242,
  // 20. The next call moves x alone and has to start from that result, not from the rectangle used
  // at creation.
  toolkit.ResizeControl(101, {-1, 375, 242, -1});
  EXPECT_EQ(toolkit.ControlWidget(101)->geometry(), QRect(5, 375, 242, 20));
  toolkit.ResizeControl(101, {252, -1, -1, -1});
  EXPECT_EQ(toolkit.ControlWidget(101)->geometry(), QRect(252, 375, 242, 20));
}

TEST_F(QtControlTest, TextsKeepTheirBytesUntilTheUserChangesThem) {
  // The literal is split after each escape that a hex digit follows. Written in one piece, \xFC
  // and the f of "fung" would be read as one longer escape.
  const std::string windows1252 =
      "C:\\Pr\xFC"
      "fung\\Gr\xF6\xDF"
      "e.proc";
  toolkit.CreateTextField(22, {505, 36, 160, 20}, windows1252, true);
  toolkit.CreateTextField(26, {505, 77, 160, 20}, "", false);
  // The widget shows the bytes decoded as Windows-1252, where FC is ü, while GetText has to return
  // the original bytes and not a re-encoding of what is shown.
  EXPECT_EQ(static_cast<QLineEdit*>(toolkit.ControlWidget(22))->text().toStdU16String(),
            u"C:\\Prüfung\\Größe.proc");
  EXPECT_EQ(toolkit.GetText(22, 31999), windows1252);

  toolkit.SetText(26,
                  "Gr\xF6\xDF"
                  "e");
  EXPECT_EQ(toolkit.GetText(26, 31999),
            "Gr\xF6\xDF"
            "e");
  QTest::keyClick(toolkit.ControlWidget(26), Qt::Key_End);
  QTest::keyClicks(toolkit.ControlWidget(26), "n");
  // One typed letter changes the encoding of the whole text, not just of the addition: F6 is now
  // given as C3 B6 and DF as C3 9F.
  EXPECT_EQ(toolkit.GetText(26, 31999),
            "Gr\xC3\xB6\xC3\x9F"
            "en")
      << "typed text is UTF-8";
}

TEST_F(QtControlTest, MultiLineFieldTakesAndGivesCrLf) {
  toolkit.CreateMultiLineField(100, {5, 5, 340, 265},
                               "one\r\ntwo\r\n\r\nthree\xA0"
                               "end");
  auto* field = static_cast<QPlainTextEdit*>(toolkit.ControlWidget(100));
  // The blocks are "one", "two", an empty one and the last line. A CR LF pair therefore counts as
  // one line break and not as two.
  EXPECT_EQ(field->document()->blockCount(), 4);
  EXPECT_EQ(toolkit.GetText(100, 31999),
            "one\r\ntwo\r\n\r\nthree\xA0"
            "end");

  field->moveCursor(QTextCursor::End);
  QTest::keyClick(field, Qt::Key_Return);
  test::TypeText(*field, QString::fromUtf8("\xC3\xA4"));
  // After the edit the text comes from the widget as UTF-8, with CR LF between the blocks. The
  // no-break space must survive as C2 A0, although QPlainTextEdit::toPlainText would turn it into
  // an ordinary space.
  EXPECT_EQ(toolkit.GetText(100, 31999),
            "one\r\ntwo\r\n\r\nthree\xC2\xA0"
            "end\r\n\xC3\xA4");
  // "one", CR LF and "two" make 8 bytes. A limit of 9 has room for the next CR but not for its LF,
  // so neither is given.
  EXPECT_EQ(toolkit.GetText(100, 9), "one\r\ntwo") << "a line break is not cut in two";
}

TEST_F(QtControlTest, ReadingIsLimitedWithoutSplittingACharacter) {
  toolkit.CreateTextField(26, {5, 5, 160, 20}, "", false);
  test::TypeText(*toolkit.ControlWidget(26), QString::fromUtf8("ab\xC3\xB6"));
  // The ö takes two bytes, so the text is 4 bytes long. With a limit of 3 only half of it would
  // fit, and it is left out entirely.
  EXPECT_EQ(toolkit.GetText(26, 3), "ab");
  EXPECT_EQ(toolkit.GetText(26, 4), "ab\xC3\xB6");
  toolkit.SetText(26, std::string(40000, 'x'));
  EXPECT_EQ(static_cast<QLineEdit*>(toolkit.ControlWidget(26))->text().size(), 40000)
      << "the field shows all of it";
  EXPECT_EQ(toolkit.GetText(26, 31999).size(), 31999u);
}

TEST_F(QtControlTest, TabWalksTheEnabledTabStopsInCreationOrderBothWays) {
  toolkit.CreateFrame(0, {5, 5, 490, 290}, "Prozeduren");
  toolkit.CreateLabel(1, {10, 20, 225, 16}, "Gespeicherte Prozeduren:", false);
  toolkit.CreateListView(2, {10, 36, 225, 229}, "Name", 150);
  toolkit.CreateButton(3, {10, 270, 225, 20}, "Entfernen", false);
  toolkit.CreateListView(5, {265, 36, 225, 229}, "Name", 150);
  toolkit.CreateButton(6, {265, 270, 225, 20}, "Entfernen", false);
  toolkit.CreateButton(10, {240, 36, 20, 16}, ">>", false);
  toolkit.CreateLabel(21, {505, 20, 185, 16}, "Prozeduren-Liste:", true);
  toolkit.CreateTextField(22, {505, 36, 160, 20}, "x.proc", true);
  toolkit.CreateButton(23, {670, 36, 20, 20}, "...", false);
  toolkit.CreateMultiLineField(24, {505, 60, 160, 60}, "");
  // Buttons 3 and 10 stay in the creation order but must be stepped over. That leaves 2, 5, 6, 22,
  // 23 and 24 as stops.
  toolkit.EnableControl(3, false);
  toolkit.EnableControl(10, false);
  ASSERT_TRUE(test::MakeActive(*toolkit.WindowWidget(0)));
  toolkit.SetFocus(2);

  const auto walk = [&](Qt::KeyboardModifiers modifiers) {
    std::vector<int> visited;
    // With six enabled stops, six steps lead once round and back to list 2, so the second walk
    // starts where the first one did.
    for (int step = 0; step < 6; ++step) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
      // A step that lands on a widget not listed here adds nothing, so an unexpected stop shows up
      // as a missing number in the result.
      for (int control : {2, 3, 5, 6, 10, 22, 23, 24}) {
        if (QApplication::focusWidget() == toolkit.ControlWidget(control)) {
          visited.push_back(control);
        }
      }
    }
    return visited;
  };
  EXPECT_EQ(walk(Qt::NoModifier), (std::vector<int>{5, 6, 22, 23, 24, 2}));
  EXPECT_EQ(walk(Qt::ShiftModifier), (std::vector<int>{24, 23, 22, 6, 5, 2}));
  EXPECT_EQ(toolkit.GetText(24, 100), "") << "no tab went into the text";
  EXPECT_FALSE(toolkit.ControlWidget(3)->isEnabled());
  EXPECT_TRUE(toolkit.ControlWidget(5)->isEnabled());
}

// Keys that Qt's own widgets leave unused outside a dialog box: Enter on a
// button and in a field, Down in a field, Esc anywhere in the window.
TEST_F(QtControlTest, KeysReachTheProgram) {
  toolkit.CreateTextField(22, {505, 36, 160, 20}, "", false);
  toolkit.CreateButton(23, {670, 36, 20, 20}, "...", false);
  ASSERT_TRUE(test::MakeActive(*toolkit.WindowWidget(0)));
  // Discards whatever creating the controls and activating the window has queued, so that only the
  // keys below are counted.
  TakeEvents(toolkit);
  QWidget* field = toolkit.ControlWidget(22);
  QWidget* button = toolkit.ControlWidget(23);

  toolkit.SetFocus(23);
  QTest::keyClick(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Enter, Qt::KeypadModifier);
  toolkit.SetFocus(22);
  QTest::keyClick(field, Qt::Key_Return);
  QTest::keyClick(field, Qt::Key_Down);
  QTest::keyClick(field, Qt::Key_Escape);
  std::vector<Event> events = TakeEvents(toolkit);
  // The count and the indexes below rely on this: the five keys leave exactly five events, in the
  // order they were pressed.
  std::erase_if(events, [](const Event& e) { return e.kind == EventKind::Other; });
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0], test::ControlEvent(0, 23, ControlEventType::Changed));
  EXPECT_EQ(events[1], test::ControlEvent(0, 23, ControlEventType::Changed));
  EXPECT_EQ(events[2], test::ControlEvent(0, 22, ControlEventType::Activated));
  EXPECT_EQ(events[2].type, ControlEventType::Activated);
  EXPECT_TRUE(events[2].byKeyboard);
  EXPECT_EQ(events[3].type, ControlEventType::DownKey);
  EXPECT_EQ(events[4].kind, EventKind::Shortcut);
  EXPECT_EQ(events[4].shortcut, Shortcut::Escape);
  // Esc is a shortcut of the window, yet its event still names the control that had the focus.
  EXPECT_EQ(events[4].control, 22);
}

TEST_F(QtControlTest, UnknownNumbersDoNothing) {
  // No control has the number 77. Setters must ignore it, and readers must answer with an empty
  // text or zero.
  toolkit.SetText(77, "x");
  toolkit.ResizeControl(77, {1, 1, 1, 1});
  toolkit.SetRowSelected(77, 0, true);
  EXPECT_EQ(toolkit.GetText(77, 10), "");
  EXPECT_EQ(toolkit.ControlHeight(77), 0);
  EXPECT_EQ(toolkit.RowCount(77), 0);
  toolkit.CloseWindow(0);
  // Without an open window there is nothing to put the button in, so its number stays unknown as
  // well.
  toolkit.CreateButton(1, {0, 0, 10, 10}, "no window", false);
  EXPECT_EQ(toolkit.ControlWidget(1), nullptr);
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{});
}

}  // namespace
}  // namespace quill
