// What only the Win32 backend does for the search window: painting the
// tokens of a code view (in the colours the Qt backend uses too), the Ctrl+F
// shortcut, the list views' Delete key and context menu, and the window's place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/PureBasicTokens.h"
#include "ui/CodeColours.h"
#include "ui/win32/Win32Toolkit.h"

#include <richedit.h>

namespace quill {
namespace {

constexpr int kWindow = 2;
constexpr int kList = 202;
constexpr int kCode = 203;
constexpr int kSentinel = 299;

Rgb RgbOf(COLORREF colour) {
  return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

CHARFORMAT2W FormatAt(HWND view, LONG position) {
  CHARRANGE range{position, position + 1};
  ::SendMessageW(view, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  ::SendMessageW(view, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
  return format;
}

void SetKeys(bool control) {
  BYTE keys[256] = {};
  ::GetKeyboardState(keys);
  keys[VK_CONTROL] = control ? 0x80 : 0;
  keys[VK_SHIFT] = 0;
  keys[VK_MENU] = 0;
  ::SetKeyboardState(keys);
}

class Win32SearchSupportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!toolkit.OpenWindow(kWindow, 640, 420, "Suchen",
                            kSystemMenu | kMinimizeButton | kSizingBorder | kScreenCentered)) {
      GTEST_SKIP() << "no window can be opened here (Wine needs an X display)";
    }
    toolkit.CreateListView(kList, {5, 30, 630, 116}, "Name", 180);
    toolkit.CreateCodeView(kCode, {5, 151, 630, 234});
    toolkit.CreateButton(kSentinel, {600, 395, 20, 20}, "S", false);
    toolkit.SetRows(kList, {{"Beta"}, {"alpha"}});
  }

  // The events up to a click on the sentinel button, which nothing else causes.
  std::vector<Event> EventsBeforeSentinel() {
    HWND sentinel = toolkit.ControlHandle(kSentinel);
    ::PostMessageW(toolkit.WindowHandle(kWindow), WM_COMMAND,
                   MAKEWPARAM(::GetDlgCtrlID(sentinel), BN_CLICKED),
                   reinterpret_cast<LPARAM>(sentinel));
    std::vector<Event> events;
    for (int guard = 0; guard < 1000; ++guard) {
      const Event event = toolkit.WaitEvent();
      if (event.kind == EventKind::Control && event.control == kSentinel) return events;
      if (event.kind != EventKind::Other) events.push_back(event);
    }
    ADD_FAILURE() << "the sentinel's click never came";
    return events;
  }

  Win32Toolkit toolkit{::GetModuleHandleW(nullptr)};
};

TEST_F(Win32SearchSupportTest, CodeViewPaintsEachTokenInItsColourAndTheMark) {
  const std::string code =
      "; \xE4 und \xC3\xB6\rProcedure.i Find(*Item.Article)\r  s$ = ~\"a\\\"b\" + #Null + $FF"
      "\rEndProcedure";
  const std::vector<Token> tokens = TokenizePureBasic(code);
  const std::size_t markAt = code.find("Article");
  const std::size_t secondAt = code.find("Null");
  toolkit.SetCode(kCode, code, tokens, {{markAt, 7}, {secondAt, 4}});
  HWND view = toolkit.ControlHandle(kCode);
  EXPECT_NE(::GetWindowLongPtrW(view, GWL_STYLE) & ES_READONLY, 0);
  EXPECT_EQ(toolkit.GetText(kCode, 1000), code);

  // Both umlauts before the tokens are one character each, as in the Qt view.
  const auto positionOf = [&code](std::size_t offset) {
    const std::string before = code.substr(0, offset);
    LONG utf8Continuations = 0;
    for (std::size_t i = 0; i + 1 < before.size(); ++i) {
      if (before[i] == '\xC3') ++utf8Continuations;
    }
    return static_cast<LONG>(offset) - utf8Continuations;
  };
  for (const Token& token : tokens) {
    const std::string piece = code.substr(token.offset, token.length);
    const LONG first = positionOf(token.offset);
    const LONG last = positionOf(token.offset + token.length) - 1;
    for (const LONG position : {first, last}) {
      EXPECT_EQ(RgbOf(FormatAt(view, position).crTextColor), TokenColour(token.kind)) << piece;
    }
  }
  const CHARFORMAT2W marked = FormatAt(view, positionOf(markAt));
  EXPECT_EQ(RgbOf(marked.crBackColor), kMarkBackground);
  EXPECT_EQ(marked.dwEffects & CFE_AUTOBACKCOLOR, 0u);
  const CHARFORMAT2W after = FormatAt(view, positionOf(markAt + 7));
  EXPECT_TRUE((after.dwEffects & CFE_AUTOBACKCOLOR) != 0 ||
              RgbOf(after.crBackColor) != kMarkBackground);
  // Every mark is painted, keeping its token's colour.
  const CHARFORMAT2W second = FormatAt(view, positionOf(secondAt));
  EXPECT_EQ(RgbOf(second.crBackColor), kMarkBackground);
  EXPECT_EQ(RgbOf(second.crTextColor), TokenColour(TokenKind::Constant));
  // Both scroll bars stay, disabled while the text needs none, so that
  // changing the text never leaves one half drawn.
  EXPECT_NE(::GetWindowLongPtrW(view, GWL_STYLE) & ES_DISABLENOSCROLL, 0);
  // Painting reported nothing as the user's doing.
  EXPECT_EQ(EventsBeforeSentinel().size(), 0u);
}

// Under a dark palette (the system's window colour dark, its text light) the
// code takes the dark set of colours, the mark too, on the system's dark
// background.
TEST_F(Win32SearchSupportTest, UnderADarkPaletteTheCodeTakesTheDarkColours) {
  static constexpr INT kElements[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
  struct KeptColours {
    COLORREF colours[2] = {::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT)};
    ~KeptColours() { ::SetSysColors(2, kElements, colours); }
  } kept;
  const COLORREF dark[] = {RGB(0x1E, 0x1E, 0x1E), RGB(0xE0, 0xE0, 0xE0)};
  ASSERT_TRUE(::SetSysColors(2, kElements, dark));

  const std::string code = "Procedure.i Find(*Item)\r  ; alle\r  x = #Null + 1\rEndProcedure";
  const std::vector<Token> tokens = TokenizePureBasic(code);
  const std::size_t markAt = code.find("Find");
  toolkit.SetCode(kCode, code, tokens, {{markAt, 4}});
  HWND view = toolkit.ControlHandle(kCode);
  for (const Token& token : tokens) {
    EXPECT_EQ(RgbOf(FormatAt(view, static_cast<LONG>(token.offset)).crTextColor),
              DarkTokenColour(token.kind))
        << code.substr(token.offset, token.length);
  }
  EXPECT_EQ(RgbOf(FormatAt(view, static_cast<LONG>(code.find('x'))).crTextColor),
            kDarkPlainCodeColour);
  EXPECT_EQ(RgbOf(FormatAt(view, static_cast<LONG>(markAt)).crBackColor), kDarkMarkBackground);

  // On the screen: the view's background, below the last line, is the dark one.
  toolkit.ActivateWindow(kWindow);
  ::RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT inside{};
  ::GetClientRect(view, &inside);
  POINT below{inside.right / 2, inside.bottom - 30};
  ::ClientToScreen(view, &below);
  HDC screen = ::GetDC(nullptr);
  const COLORREF shown = ::GetPixel(screen, below.x, below.y);
  ::ReleaseDC(nullptr, screen);
  EXPECT_EQ(RgbOf(shown), RgbOf(dark[0]));
}

TEST_F(Win32SearchSupportTest, CtrlFDeleteAndTheMenuKeyBecomeEvents) {
  toolkit.ActivateWindow(kWindow);
  toolkit.SetFocus(kList);
  toolkit.SetRowSelected(kList, 1, true);
  HWND list = toolkit.ControlHandle(kList);

  SetKeys(true);
  ::PostMessageW(list, WM_KEYDOWN, 'F', 0);
  std::vector<Event> events = EventsBeforeSentinel();
  SetKeys(false);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EventKind::Shortcut);
  EXPECT_EQ(events[0].shortcut, Shortcut::Find);
  EXPECT_EQ(events[0].window, kWindow);
  EXPECT_EQ(events[0].control, kList);

  ::PostMessageW(list, WM_KEYDOWN, VK_DELETE, 0);
  ::PostMessageW(list, WM_KEYDOWN, VK_RETURN, 0);
  ::PostMessageW(toolkit.WindowHandle(kWindow), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list),
                 MAKELPARAM(-1, -1));
  events = EventsBeforeSentinel();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, ControlEventType::DeleteKey);
  EXPECT_EQ(events[1].type, ControlEventType::Activated);
  EXPECT_TRUE(events[1].byKeyboard);
  EXPECT_EQ(events[2].type, ControlEventType::ContextMenu);
  EXPECT_EQ(events[2].control, kList);
}

TEST_F(Win32SearchSupportTest, WindowPlaceRoundTripsAndStaysReachable) {
  toolkit.SetWindowGeometry(kWindow, {40, 30, 500, 300});
  EXPECT_EQ(toolkit.GetWindowGeometry(kWindow), (WindowGeometry{40, 30, 500, 300}));
  toolkit.SetWindowGeometry(kWindow, {20000, 20000, 500, 300});
  const WindowGeometry placed = toolkit.GetWindowGeometry(kWindow);
  EXPECT_LT(placed.x, ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LT(placed.y, ::GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(placed.width, 500);
}

}  // namespace
}  // namespace quill
