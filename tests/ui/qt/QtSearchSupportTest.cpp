// What only the Qt backend does for the search window: painting the tokens of
// a code view, the Ctrl+F shortcut, the list views' context menu, Delete and
// type-ahead keys, popup menus and the window's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTreeView>

#include "QtTestSupport.h"
#include "source/PureBasicTokens.h"
#include "ui/CodeColours.h"
#include "ui/qt/QtCodeView.h"
#include "ui/qt/QtToolkit.h"
#include "ui/qt/TextConversion.h"

namespace quill {
namespace {

using test::ControlEvent;
using test::TakeEvents;

constexpr int kWindow = 2;
constexpr int kList = 202;
constexpr int kCode = 203;

// Brings a Qt colour down to three 8-bit channels so that it can be compared with Rgb; alpha is
// dropped.
Rgb RgbOf(const QColor& colour) {
  return {static_cast<unsigned char>(colour.red()), static_cast<unsigned char>(colour.green()),
          static_cast<unsigned char>(colour.blue())};
}

// Chooses the menu item with the given command, as a user's click would.
class MenuResponder : public test::AnsweringResponder {
 public:
  // Notes the menu's size and texts before choosing, so a test can check them after PopupMenu has
  // returned. Null stands for a menu closed without a choice.
  QAction* RunMenu(QMenu& menu, const QPoint&) override {
    shown = menu.actions().size();
    texts.clear();
    for (const QAction* action : menu.actions()) texts.push_back(action->text());
    for (QAction* action : menu.actions()) {
      if (action->data().toInt() == choose) return action;
    }
    return nullptr;
  }
  // No item in these tests has the command -1, so this value dismisses the menu.
  int choose = -1;
  qsizetype shown = 0;
  QStringList texts;
};

// Opens a search window with a list above a code view and drops the events this caused. The row
// order matters to the tests: Beta is 0, alpha 1, Bert 2 and the umlaut row 3.
class QtSearchSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(toolkit.OpenWindow(kWindow, 640, 420, "Suchen",
                                   kSystemMenu | kMinimizeButton | kSizingBorder));
    toolkit.CreateListView(kList, {5, 30, 630, 116}, "Name", 180);
    toolkit.CreateCodeView(kCode, {5, 151, 630, 234});
    toolkit.SetRows(kList, {{"Beta"}, {"alpha"}, {"Bert"}, {"\xC3\x84nderung"}});
    view = static_cast<QTreeView*>(toolkit.ControlWidget(kList));
    TakeEvents(toolkit);
  }

  // The cast relies on ControlWidget giving the widget that CreateCodeView made for this number.
  CodeView& Code() { return *static_cast<CodeView*>(toolkit.ControlWidget(kCode)); }

  QtToolkit toolkit;
  QTreeView* view = nullptr;
};

// Tokens and marks count bytes of the source, while the document counts characters. The two part
// after the UTF-8 umlaut, which is two bytes but one character: it starts at byte 8 and position
// 8, yet the \r behind it is byte 10 and position 9. PositionOfByte translates between them.
TEST_F(QtSearchSupportTest, CodeViewPaintsEachTokenInItsColourAndTheMark) {
  // A Windows-1252 umlaut (one byte) and a UTF-8 one (two bytes) before the
  // tokens: the colours must still land on the right characters.
  const std::string code =
      "; \xE4 und \xC3\xB6\rProcedure.i Find(*Item.Article)\r  s$ = ~\"a\\\"b\" + #Null + $FF"
      "\rEndProcedure";
  const std::vector<Token> tokens = TokenizePureBasic(code);
  const std::size_t markAt = code.find("Article");
  const std::size_t secondAt = code.find("Null");
  toolkit.SetCode(kCode, code, tokens, {{markAt, 7}, {secondAt, 4}});

  CodeView& shown = Code();
  EXPECT_TRUE(shown.isReadOnly());
  EXPECT_EQ(shown.lineWrapMode(), QPlainTextEdit::NoWrap);
  // A bare \r ends a line; three of them make four blocks.
  EXPECT_EQ(shown.document()->blockCount(), 4);
  // The text comes back byte for byte, mixed encodings and \r included, although the document
  // shows converted characters.
  EXPECT_EQ(toolkit.GetText(kCode, 1000), code);
  for (const Token& token : tokens) {
    const std::string piece = code.substr(token.offset, token.length);
    const int first = shown.PositionOfByte(token.offset);
    // Taken from the byte after the token and stepped back by one, because the token's last byte
    // may be the second half of a character.
    const int last = shown.PositionOfByte(token.offset + token.length) - 1;
    EXPECT_EQ(shown.document()->toPlainText().mid(first, last - first + 1), DisplayText(piece))
        << piece;
    // Checking both ends shows a colour range that is shifted or too short.
    for (const int position : {first, last}) {
      EXPECT_EQ(RgbOf(shown.FormatAt(position).foreground().color()), TokenColour(token.kind))
          << piece;
    }
  }
  const int mark = shown.PositionOfByte(markAt);
  EXPECT_EQ(RgbOf(shown.FormatAt(mark).background().color()), kMarkBackground);
  // "Article" has 7 characters, so mark + 6 is its last one and mark + 7 the ")" behind it.
  EXPECT_EQ(RgbOf(shown.FormatAt(mark + 6).background().color()), kMarkBackground);
  EXPECT_FALSE(shown.FormatAt(mark + 7).hasProperty(QTextFormat::BackgroundBrush));
  // Every mark, across a token's start ("#Null": the mark leaves out "#").
  const int second = shown.PositionOfByte(secondAt);
  EXPECT_FALSE(shown.FormatAt(second - 1).hasProperty(QTextFormat::BackgroundBrush));
  EXPECT_EQ(RgbOf(shown.FormatAt(second - 1).foreground().color()),
            TokenColour(TokenKind::Constant));
  EXPECT_EQ(RgbOf(shown.FormatAt(second).background().color()), kMarkBackground);
  EXPECT_EQ(RgbOf(shown.FormatAt(second).foreground().color()), TokenColour(TokenKind::Constant));
  // The first mark is where the cursor stands, so the view shows it.
  EXPECT_EQ(shown.textCursor().position(), mark);
}

// Under a dark palette the code takes the dark set, plain code included, and
// changes set when the palette changes while it is shown.
TEST_F(QtSearchSupportTest, CodeViewFollowsADarkPalette) {
  const std::string code = "x = 1 ; note\rEndProcedure";
  const std::vector<Token> tokens = TokenizePureBasic(code);
  toolkit.SetCode(kCode, code, tokens, {{0, 1}});
  CodeView& shown = Code();
  QPalette dark = shown.palette();
  // Only the Base colour changes, so this background is what decides between the two sets.
  dark.setColor(QPalette::Base, QColor(0x30, 0x30, 0x30));
  shown.setPalette(dark);
  // Sets the code afresh under the dark palette. The later switch to white has no SetCode after
  // it, so the view must recolour on the palette change alone.
  toolkit.SetCode(kCode, code, tokens, {{0, 1}});
  const auto check = [&](const CodeColours& colours) {
    EXPECT_EQ(RgbOf(shown.palette().color(QPalette::Text)), colours.Plain());
    EXPECT_EQ(RgbOf(shown.FormatAt(0).background().color()), colours.Mark());
    const int comment = shown.PositionOfByte(code.find(';'));
    EXPECT_EQ(RgbOf(shown.FormatAt(comment).foreground().color()),
              colours.Token(TokenKind::Comment));
  };
  check(CodeColours{true});
  QPalette light = shown.palette();
  light.setColor(QPalette::Base, Qt::white);
  shown.setPalette(light);
  check(CodeColours{false});
}

TEST_F(QtSearchSupportTest, CtrlFIsAShortcutOfEveryWindow) {
  QWidget& window = *toolkit.WindowWidget(kWindow);
  ASSERT_TRUE(test::MakeActive(window));
  toolkit.SetFocus(kList);
  QApplication::processEvents();
  // The key goes to the list and not to the window, so the shortcut must work from inside a
  // control, and the event names the control that had the focus.
  QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
  const std::vector<Event> events = TakeEvents(toolkit);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EventKind::Shortcut);
  EXPECT_EQ(events[0].window, kWindow);
  EXPECT_EQ(events[0].control, kList);
  EXPECT_EQ(events[0].shortcut, Shortcut::Find);
}

TEST_F(QtSearchSupportTest, ListViewReportsEnterDeleteAndTheContextMenu) {
  toolkit.SetRowSelected(kList, 1, true);
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClick(view, Qt::Key_Delete);
  std::vector<Event> events = TakeEvents(toolkit);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], ControlEvent(kWindow, kList, ControlEventType::Activated));
  // The comparison of events leaves out byKeyboard, so it needs a check of its own.
  EXPECT_TRUE(events[0].byKeyboard);
  EXPECT_EQ(events[1], ControlEvent(kWindow, kList, ControlEventType::DeleteKey));

  // A right-click on row 2 selects it first.
  const QPoint at = view->visualRect(view->model()->index(2, 0)).center();
  // Sent straight to the viewport with no mouse press before it, so the selection of row 2 must
  // come from the handling of the context menu itself.
  QContextMenuEvent click(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &click);
  events = TakeEvents(toolkit);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), ControlEvent(kWindow, kList, ControlEventType::ContextMenu));
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 2));
}

// Letters typed within Qt's keyboardInputInterval form one search word; each wait of 50 ms beyond
// it makes the next letter start a new one.
TEST_F(QtSearchSupportTest, TypeAheadSelectsAsTheCoreRuleSays) {
  view->setFocus();
  toolkit.SetRowSelected(kList, 1, true);
  QTest::keyClicks(view, "b");
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 2));  // the next B below "alpha"
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  // From row 2 the "b" alone already wraps round to row 0. The "e" must then stay there, since
  // "be" still fits Beta, and not move on to Bert.
  QTest::keyClicks(view, "be");
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 0));  // wraps around to "Beta"
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  // The small umlaut finds the row with the capital one, so case is ignored beyond ASCII too.
  test::TypeText(*view, QString::fromUtf8("\xC3\xA4"));
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 3));
  const std::vector<Event> events = TakeEvents(toolkit);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), ControlEvent(kWindow, kList, ControlEventType::Changed));

  // Every letter typed in quick succession counts, not only the last one.
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  toolkit.SetRows(kList, {{"Rotate"}, {"ColorMix"}, {"Mix"}, {"HueToRGB"}, {"HSL"}});
  // The last letter alone, "m", would lead to Mix in row 2.
  QTest::keyClicks(view, "colorm");
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 1));
  QTest::qWait(QApplication::keyboardInputInterval() + 50);
  // "h" alone fits HueToRGB first; only "hs" singles out HSL.
  QTest::keyClicks(view, "hsl");
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 4));
}

TEST_F(QtSearchSupportTest, ShiftF10OpensTheContextMenuAsTheMenuKeyDoes) {
  view->setFocus();
  TakeEvents(toolkit);
  // Shift+F10 arrives as a key press, the menu key as a context-menu event with the Keyboard
  // reason. Each must give exactly one event.
  QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
  QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            view->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(view, &menuKey);
  std::vector<Event> events = TakeEvents(toolkit);
  // Other events say nothing about the menu and would upset the count.
  std::erase_if(events, [](const Event& e) { return e.kind == EventKind::Other; });
  ASSERT_EQ(events.size(), 2u);
  for (const Event& event : events) {
    EXPECT_EQ(event, ControlEvent(kWindow, kList, ControlEventType::ContextMenu));
    EXPECT_TRUE(event.byKeyboard);
  }
}

TEST_F(QtSearchSupportTest, PopupMenuGivesTheChosenCommand) {
  MenuResponder responder;
  toolkit.SetPromptResponder(responder);
  const std::vector<MenuItem> items = {{1, ">>", true}, {2, "Entfernen", false}, {4, "Suchen…"}};
  responder.choose = 4;
  EXPECT_EQ(toolkit.PopupMenu(items), 4);
  EXPECT_EQ(responder.shown, 3);
  // The responder does return the disabled item's action, so it is the toolkit that turns it into
  // -1.
  responder.choose = 2;  // disabled: no command
  EXPECT_EQ(toolkit.PopupMenu(items), -1);
  responder.choose = -1;
  EXPECT_EQ(toolkit.PopupMenu(items), -1);

  // "&" marks the access key; "&&" shows one "&".
  toolkit.PopupMenu({{1, "In &Quellcode einf\xC3\xBCgen (>>)"}, {2, "A && B"}});
  // With choose still at -1 the call only records the texts, which reach Qt with their "&"
  // unchanged.
  EXPECT_EQ(responder.texts, (QStringList{QString::fromUtf8("In &Quellcode einf\xC3\xBCgen (>>)"),
                                          QStringLiteral("A && B")}));
}

TEST_F(QtSearchSupportTest, WindowPlaceRoundTripsAndStaysReachable) {
  // The available area need not start at 0, 0, so the places below are offsets from its corner.
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  toolkit.SetWindowGeometry(kWindow, {screen.x() + 40, screen.y() + 30, 500, 300});
  QApplication::processEvents();
  WindowGeometry placed = toolkit.GetWindowGeometry(kWindow);
  EXPECT_EQ(placed, (WindowGeometry{screen.x() + 40, screen.y() + 30, 500, 300}));

  // Far beyond the bottom right corner. The window must be moved back until a point just inside
  // its top left corner is on the screen, and it keeps its width.
  toolkit.SetWindowGeometry(kWindow, {screen.right() + 5000, screen.bottom() + 5000, 500, 300});
  QApplication::processEvents();
  placed = toolkit.GetWindowGeometry(kWindow);
  EXPECT_TRUE(screen.contains(QPoint(placed.x + 10, placed.y + 5))) << placed.x << ", " << placed.y;
  EXPECT_EQ(placed.width, 500);
}

}  // namespace
}  // namespace quill
