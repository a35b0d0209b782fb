#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Session.h"
#include "ui/ControlIds.h"
#include "ui/DescriptionDialog.h"
#include "ui/MainWindow.h"
#include "ui/UiContext.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Win32Toolkit.h"

namespace quill {
namespace {

std::wstring WindowText(HWND handle) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return text;
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font{};
  auto handle = reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0));
  ::GetObjectW(handle, sizeof font, &font);
  return font;
}

// A caption and the pixels its control has for it, as Windows lays it out.
struct Measured {
  std::wstring text;
  int textWidth = 0;
  int room = 0;
  int letterHeight = 0;  // the font's, without the room for accents above
  int roomHeight = 0;
};

Measured Measure(HWND control, const std::wstring& text, int room, int roomHeight) {
  HDC dc = ::GetDC(control);
  HGDIOBJ previous =
      ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE extent{};
  ::GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  ::SelectObject(dc, previous);
  ::ReleaseDC(control, dc);
  return {text, extent.cx, room, metrics.tmHeight - metrics.tmInternalLeading, roomHeight};
}

// Every fixed caption of a window's controls with the room it may take: the
// inside of a label, a button less its edges, a frame less the corners its
// caption sits between, a column title less the header's padding.
std::vector<Measured> MeasureCaptions(HWND window) {
  std::vector<Measured> all;
  const int edge = ScaleToDpi(2, WindowDpi(window));  // the 3-D edge, two layout pixels
  for (HWND child = ::GetWindow(window, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    wchar_t className[64] = {};
    ::GetClassNameW(child, className, 64);
    const std::wstring kind = className;
    RECT inside{};
    ::GetClientRect(child, &inside);
    if (kind == WC_STATICW) {
      all.push_back(Measure(child, WindowText(child), inside.right, inside.bottom));
    } else if (kind == WC_BUTTONW) {
      const bool frame = (::GetWindowLongPtrW(child, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
      const int room = inside.right - (frame ? 4 * edge : 2 * edge);
      all.push_back(Measure(child, WindowText(child), room,
                            frame ? inside.bottom : inside.bottom - 2 * edge));
    } else if (kind == WC_LISTVIEWW) {
      HWND header = reinterpret_cast<HWND>(::SendMessageW(child, LVM_GETHEADER, 0, 0));
      const auto count = static_cast<int>(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
      for (int column = 0; column < count; ++column) {
        wchar_t title[64] = {};
        HDITEMW item{};
        item.mask = HDI_TEXT | HDI_WIDTH;
        item.pszText = title;
        item.cchTextMax = 64;
        ::SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(column),
                       reinterpret_cast<LPARAM>(&item));
        RECT headerInside{};
        ::GetClientRect(header, &headerInside);
        all.push_back(Measure(header, title, item.cxy - 6 * edge, headerInside.bottom));
      }
    }
  }
  return all;
}

void ExpectAllFit(const std::vector<Measured>& captions, const char* where) {
  for (const Measured& caption : captions) {
    const std::string text(caption.text.begin(), caption.text.end());
    EXPECT_LE(caption.textWidth, caption.room) << where << ": \"" << text << "\" is too wide";
    EXPECT_LE(caption.letterHeight, caption.roomHeight)
        << where << ": \"" << text << "\" is too high";
  }
}

// The width of the window's icon of `kind` (ICON_SMALL or ICON_BIG), 0 for none.
int IconWidth(HWND window, WPARAM kind) {
  auto* icon = reinterpret_cast<HICON>(::SendMessageW(window, WM_GETICON, kind, 0));
  ICONINFO info{};
  if (icon == nullptr || !::GetIconInfo(icon, &info)) return 0;
  BITMAP bitmap{};
  ::GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
  if (info.hbmColor != nullptr) ::DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) ::DeleteObject(info.hbmMask);
  return bitmap.bmWidth;
}

// Measures the open description dialog from inside its own loop, then closes it.
struct DialogProbe {
  static inline Win32Toolkit* toolkit = nullptr;
  static inline std::vector<Measured> captions;
  static inline bool seen = false;

  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = toolkit->WindowHandle(DescriptionDialog);
    if (dialog == nullptr) return;
    ::KillTimer(nullptr, timer);
    seen = true;
    captions = MeasureCaptions(dialog);
    ::PostMessageW(dialog, WM_CLOSE, 0, 0);
  }
};

// The real main window, built by the program's own code on the Windows API.
class Win32LookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session.ProcedureFile = "C:\\Quellen\\Procedures.proc";
    if (!OpenMainWindow(ui))
      GTEST_SKIP() << "no window can be opened here (Wine needs an X display)";
    main = toolkit.WindowHandle(MainWindow);
  }

  int Scaled(int layoutPixels) const { return ScaleToDpi(layoutPixels, WindowDpi(main)); }

  RECT PlaceOf(int control) const {
    RECT bounds{};
    HWND handle = toolkit.ControlHandle(control);
    ::GetWindowRect(handle, &bounds);
    ::MapWindowPoints(HWND_DESKTOP, main, reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
  }

  Win32Toolkit toolkit{::GetModuleHandleW(nullptr)};
  Session session{toolkit};
  UiContext ui{session, toolkit};
  HWND main = nullptr;
};

TEST_F(Win32LookTest, EveryCaptionOfBothWindowsFitsInTheLargestFontThatLetsThem) {
  const std::vector<Measured> mainCaptions = MeasureCaptions(main);
  ASSERT_EQ(mainCaptions.size(), 24u);  // 16 captions and 8 column titles
  ExpectAllFit(mainCaptions, "main window");

  DialogProbe::toolkit = &toolkit;
  DialogProbe::seen = false;
  const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &DialogProbe::OnTimer);
  EXPECT_EQ(EditDescription(ui, "alt", "Gamma"), "alt");
  ::KillTimer(nullptr, timer);
  ASSERT_TRUE(DialogProbe::seen);
  EXPECT_EQ(DialogProbe::captions.size(), 2u);
  ExpectAllFit(DialogProbe::captions, "description dialog");

  // The system's message font, at its size or, where a caption would not fit
  // in that, at the largest size that lets every caption fit.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  ASSERT_TRUE(::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
  const LOGFONTW used = FontOf(toolkit.ControlHandle(ImportLabel));
  EXPECT_EQ(std::wstring(used.lfFaceName), std::wstring(metrics.lfMessageFont.lfFaceName));
  const LONG system = std::abs(
      ScaleToDpi(ScaleFromDpi(metrics.lfMessageFont.lfHeight, SystemDpi()), WindowDpi(main)));
  ASSERT_LE(std::abs(used.lfHeight), system);
  if (std::abs(used.lfHeight) < system) {
    // One layout pixel larger, and something would no longer fit.
    const UINT dpi = WindowDpi(main);
    LOGFONTW larger = used;
    const LONG layoutHeight = ScaleFromDpi(std::abs(used.lfHeight), dpi) + 1;
    larger.lfHeight = (used.lfHeight < 0 ? -1 : 1) * ScaleToDpi(layoutHeight, dpi);
    HFONT font = ::CreateFontIndirectW(&larger);
    HDC dc = ::GetDC(main);
    HGDIOBJ previous = ::SelectObject(dc, font);
    TEXTMETRICW largerMetrics{};
    ::GetTextMetricsW(dc, &largerMetrics);
    bool anyTooLarge = false;
    for (const Measured& caption : mainCaptions) {
      SIZE extent{};
      ::GetTextExtentPoint32W(dc, caption.text.c_str(), static_cast<int>(caption.text.size()),
                              &extent);
      anyTooLarge = anyTooLarge || extent.cx > caption.room ||
                    largerMetrics.tmHeight - largerMetrics.tmInternalLeading > caption.roomHeight;
    }
    ::SelectObject(dc, previous);
    ::ReleaseDC(main, dc);
    ::DeleteObject(font);
    EXPECT_TRUE(anyTooLarge) << "the font is smaller than it needs to be";
  }
}

TEST_F(Win32LookTest, FramesLieBeneathTheControlsTheySurround) {
  // Windows draws siblings from the bottom of the stack up: a frame drawn
  // after a control would hide it.
  std::vector<HWND> stack;
  for (HWND child = ::GetWindow(main, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    stack.push_back(child);
  }
  ASSERT_EQ(stack.size(), 21u);
  EXPECT_EQ(stack[19], toolkit.ControlHandle(ProceduresFrame));
  EXPECT_EQ(stack[20], toolkit.ControlHandle(OptionsFrame));
  for (HWND child : stack) EXPECT_TRUE(::IsWindowVisible(child));
}

// Lets the window paint what it has been told to.
void Pump() {
  for (int round = 0; round < 30; ++round) {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    ::Sleep(10);
  }
}

TEST_F(Win32LookTest, FramesKeepTheirInsidesAfterAMinimiseAndAnotherWindowOverThem) {
  // Inside each frame where no control lies: between the move buttons and
  // the "Entfernen" buttons, and below "Importieren".
  const POINT insides[] = {{250, 150}, {250, 260}, {597, 250}};
  const auto expectDialogFace = [&](const char* after) {
    ::UpdateWindow(main);
    Pump();
    HDC screen = ::GetDC(nullptr);
    for (const POINT& inside : insides) {
      POINT at{Scaled(inside.x), Scaled(inside.y)};
      ::ClientToScreen(main, &at);
      EXPECT_EQ(::GetPixel(screen, at.x, at.y), ::GetSysColor(COLOR_BTNFACE))
          << after << " at " << inside.x << "," << inside.y;
    }
    ::ReleaseDC(nullptr, screen);
  };
  toolkit.ActivateWindow(MainWindow);
  expectDialogFace("on first show");

  ::ShowWindow(main, SW_MINIMIZE);
  Pump();
  ::ShowWindow(main, SW_RESTORE);
  expectDialogFace("after minimise and restore");

  // A black window over the whole of it, then gone again.
  RECT outer{};
  ::GetWindowRect(main, &outer);
  HWND cover = ::CreateWindowExW(
      WS_EX_TOPMOST, L"STATIC", L"", WS_POPUP | WS_VISIBLE | SS_BLACKRECT, outer.left, outer.top,
      outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(cover, nullptr);
  Pump();
  ::DestroyWindow(cover);
  expectDialogFace("after another window passed over it");
}

TEST_F(Win32LookTest, TheLayoutScalesWithTheDpiOfTheWindowAndFollowsItToAnotherScreen) {
  const auto expectLayoutAt = [&](UINT dpi) {
    const auto scaled = [dpi](int value) { return ScaleToDpi(value, dpi); };
    RECT client{};
    ::GetClientRect(main, &client);
    EXPECT_EQ(client.right, scaled(700)) << dpi;
    EXPECT_EQ(client.bottom, scaled(300)) << dpi;
    toolkit.UseWindow(MainWindow);
    EXPECT_EQ(toolkit.WindowClientWidth(), 700);
    EXPECT_EQ(toolkit.WindowClientHeight(), 300);
    const RECT import = PlaceOf(ImportButton);
    EXPECT_EQ(import.left, scaled(505)) << dpi;
    EXPECT_EQ(import.top, scaled(156)) << dpi;
    EXPECT_EQ(import.right, scaled(690)) << dpi;
    EXPECT_EQ(import.bottom, scaled(174)) << dpi;
    // The list view is as high as asked, and the button under it follows.
    EXPECT_EQ(toolkit.ControlHeight(LibraryListView), 229);
    EXPECT_EQ(PlaceOf(LibraryRemoveButton).top, scaled(270)) << dpi;
    EXPECT_EQ(::SendMessageW(toolkit.ControlHandle(SourceListView), LVM_GETCOLUMNWIDTH, 1, 0),
              scaled(300))
        << dpi;
    ExpectAllFit(MeasureCaptions(main), "main window");
    // The program's icons drawn for this DPI, not the system's scaled.
    EXPECT_EQ(IconWidth(main, ICON_SMALL), scaled(16)) << dpi;
    EXPECT_EQ(IconWidth(main, ICON_BIG), scaled(32)) << dpi;
  };
  const UINT first = WindowDpi(main);
  expectLayoutAt(first);
  const LONG fontHeight = FontOf(toolkit.ControlHandle(MergeButton)).lfHeight;

  // Moved to a screen of half as many dots per inch again as before, where
  // Windows proposes a place for it.
  const UINT second = first * 3 / 2;
  RECT proposed{};
  ::GetWindowRect(main, &proposed);
  ::SendMessageW(main, WM_DPICHANGED, MAKEWPARAM(second, second),
                 reinterpret_cast<LPARAM>(&proposed));
  expectLayoutAt(second);
  RECT outer{};
  ::GetWindowRect(main, &outer);
  EXPECT_EQ(outer.left, proposed.left);
  EXPECT_EQ(outer.top, proposed.top);
  EXPECT_NEAR(FontOf(toolkit.ControlHandle(MergeButton)).lfHeight, fontHeight * 3 / 2, 1);
}

// The pixels of a control as the screen shows them, row by row.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> colours;
  COLORREF At(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

Pixels PixelsOf(HWND control) {
  ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  Pump();
  RECT place{};
  ::GetWindowRect(control, &place);
  Pixels pixels{place.right - place.left, place.bottom - place.top, {}};
  HDC screen = ::GetDC(nullptr);
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      pixels.colours.push_back(::GetPixel(screen, place.left + x, place.top + y));
    }
  }
  ::ReleaseDC(nullptr, screen);
  return pixels;
}

// The focus rectangle of the low move buttons lies clear of their glyphs:
// every pixel that the focus changes is outside the glyphs' ink and a pixel
// of air around it.
TEST_F(Win32LookTest, TheFocusRectangleOfTheMoveButtonsLeavesTheirGlyphsClear) {
  toolkit.ActivateWindow(MainWindow);
  for (const int button : {ToSourceButton, ToLibraryButton}) {
    HWND handle = toolkit.ControlHandle(button);
    toolkit.EnableControl(button, true);
    toolkit.SetFocus(LibraryListView);
    const Pixels plain = PixelsOf(handle);
    toolkit.SetFocus(button);
    ASSERT_EQ(::GetFocus(), handle);
    const Pixels focused = PixelsOf(handle);
    // The ink: inside the button's edge, what is not the face (the colour
    // most of the inside has).
    const int edge = Scaled(2) + 1;
    std::map<COLORREF, int> counts;
    for (int y = edge; y < plain.height - edge; ++y) {
      for (int x = edge; x < plain.width - edge; ++x) ++counts[plain.At(x, y)];
    }
    const COLORREF face = std::max_element(counts.begin(), counts.end(), [](auto a, auto b) {
                            return a.second < b.second;
                          })->first;
    RECT ink{plain.width, plain.height, -1, -1};
    for (int y = edge; y < plain.height - edge; ++y) {
      for (int x = edge; x < plain.width - edge; ++x) {
        if (plain.At(x, y) == face) continue;
        ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
               std::max<LONG>(ink.right, x), std::max<LONG>(ink.bottom, y)};
      }
    }
    ASSERT_GE(ink.right, ink.left) << button << ": no caption drawn";
    int changed = 0;
    for (int y = 0; y < plain.height; ++y) {
      for (int x = 0; x < plain.width; ++x) {
        if (plain.At(x, y) == focused.At(x, y)) continue;
        ++changed;
        const bool onTheGlyphs =
            x >= ink.left - 1 && x <= ink.right + 1 && y >= ink.top - 1 && y <= ink.bottom + 1;
        EXPECT_FALSE(onTheGlyphs) << button << ": the focus changes " << x << "," << y
                                  << " by the glyphs (" << ink.left << "," << ink.top << " to "
                                  << ink.right << "," << ink.bottom << ")";
        if (onTheGlyphs) return;
      }
    }
    EXPECT_GT(changed, 0) << button << ": no focus rectangle to be seen";
  }
}

TEST_F(Win32LookTest, TypingTheFirstLettersOfANameSelectsTheNextRowWithIt) {
  toolkit.SetRows(LibraryListView, {{"Alpha"},
                                    {"beta"},
                                    {"Bravo"},
                                    {"Charlie"},
                                    {"Gr\xFC\xDF"
                                     "e"}});
  HWND list = toolkit.ControlHandle(LibraryListView);
  toolkit.ActivateWindow(MainWindow);
  toolkit.SetFocus(LibraryListView);
  const auto type = [&](const std::wstring& letters) {
    for (wchar_t letter : letters) ::SendMessageW(list, WM_CHAR, letter, 1);  // one key press
    return static_cast<int>(
        ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
  };
  EXPECT_EQ(type(L"c"), 3);
  ::Sleep(1000);             // a pause starts a new search
  EXPECT_EQ(type(L"B"), 1);  // either case
  ::Sleep(1000);
  EXPECT_EQ(type(L"br"), 2);
  ::Sleep(1000);
  EXPECT_EQ(type(L"gr\u00FC"), 4);
  ::Sleep(1000);
  EXPECT_EQ(type(L"x"), 4);  // no such name: the selection stays
  // The program hears of the change as of a click.
  bool reported = false;
  ::PostMessageW(main, WM_CLOSE, 0, 0);  // ends the events to look at
  for (int guard = 0; guard < 1000; ++guard) {
    const Event event = toolkit.WaitEvent();
    if (event.kind == EventKind::CloseRequest) break;
    reported = reported || (event.kind == EventKind::Control && event.control == LibraryListView);
  }
  EXPECT_TRUE(reported);
}

}  // namespace
}  // namespace quill
