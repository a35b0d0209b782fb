/*
 * Runs the toolkit against real Windows windows and checks each result by asking Windows itself,
 * through handles, styles and messages, and not only through the toolkit's own getters. The
 * fixture opens one main window per test; a test adds the controls it needs, acts through the
 * toolkit or posts messages as a user would cause them, and then reads the events. Posted messages
 * are handled only while something runs the message loop, so tests read them back through the
 * fixture's event helpers, which bound the number of events they read. Modal boxes run a loop of
 * their own and block the test; a timer armed beforehand answers them from inside.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/windows/WideText.h"
#include "ui/win32/Dpi.h"
#include "ui/win32/Win32Toolkit.h"

namespace quill {
namespace {

constexpr int kMain = 0;
constexpr int kDialog = 1;

LONG_PTR StyleOf(HWND handle) {
  return ::GetWindowLongPtrW(handle, GWL_STYLE);
}

// The buffer has one character more than the reported length, since GetWindowTextW writes a
// terminating null as well. The result is then cut to the count really copied, which leaves that
// null out.
std::wstring WindowText(HWND handle) {
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The control's rectangle in its parent's client coordinates, in device pixels, so expected values
// go through Scaled() first. MapWindowPoints takes the RECT as two points, top left and bottom
// right, hence the 2.
RECT ClientRectOf(HWND control) {
  RECT bounds{};
  ::GetWindowRect(control, &bounds);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(control), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

// Asks the control and not the toolkit, so the text is what the list would paint. The buffer holds
// 511 characters and a null; anything longer arrives cut, without a sign of it.
std::wstring CellText(HWND list, int row, int column) {
  wchar_t buffer[512] = {};
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = buffer;
  item.cchTextMax = 512;
  ::SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  return buffer;
}

// Starting at -1 makes the search include row 0. The answer is -1 when no row has the focus mark.
int FocusedRow(HWND list) {
  return static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// Row i is named after i but carries i + 1 in column 2, so row 100 reads "Row100" and "101". A
// mix-up of row index and shown number would therefore show.
std::vector<ListRow> NumberedRows(int count) {
  std::vector<ListRow> rows;
  for (int i = 0; i < count; ++i) {
    rows.push_back({"Row" + std::to_string(i), "(keine)", std::to_string(i + 1), "Nein"});
  }
  return rows;
}

// GetKeyState gives the key state of this thread, which is the one SetKeyboardState changes; the
// high bit means down.
bool IsKeyDown(int key) {
  return (::GetKeyState(key) & 0x8000) != 0;
}

// The main window of the program as it opens, with a control or two; skips
// where Windows cannot show windows (Wine without an X display).
class Win32ToolkitTest : public ::testing::Test {
 protected:
  // No test may give this number to a control of its own: EventsBeforeSentinel() would take that
  // control for the sentinel and stop at its events.
  static constexpr int kSentinel = 99;

  void SetUp() override {
    if (!toolkit.OpenWindow(kMain, 700, 300, "Quillstash",
                            kSystemMenu | kMinimizeButton | kScreenCentered)) {
      GTEST_SKIP() << "no window can be opened here (Wine needs an X display)";
    }
  }

  HWND Main() const { return toolkit.WindowHandle(kMain); }
  // The layout's pixels as the window shows them, at 96 DPI or more.
  int Scaled(int layoutPixels) const { return ScaleToDpi(layoutPixels, WindowDpi(Main())); }

  // Every event up to the click on a sentinel button, which is the first that
  // nothing but this call causes.
  std::vector<Event> EventsBeforeSentinel() {
    // Made on the first call and used again by later calls in the same test. It has to belong to
    // the main window, because the click below is posted there.
    if (toolkit.ControlHandle(kSentinel) == nullptr) {
      toolkit.UseWindow(kMain);
      toolkit.CreateButton(kSentinel, {600, 270, 20, 20}, "S", false);
      // Being disabled does not hinder the click, which is posted as a finished WM_COMMAND to the
      // parent and never passes through the button.
      toolkit.EnableControl(kSentinel, false);  // no tab stop
    }
    // A click as the button reports it, which leaves the focus where it is.
    HWND sentinel = toolkit.ControlHandle(kSentinel);
    ::PostMessageW(Main(), WM_COMMAND, MAKEWPARAM(::GetDlgCtrlID(sentinel), BN_CLICKED),
                   reinterpret_cast<LPARAM>(sentinel));
    std::vector<Event> events;
    // Posted messages keep their order, so whatever a test posted before this call is handled
    // before the click. The limit turns an endless run of other events into a failure.
    for (int guard = 0; guard < 1000; ++guard) {
      const Event event = toolkit.WaitEvent();
      if (event.kind == EventKind::Control && event.control == kSentinel) return events;
      events.push_back(event);
    }
    ADD_FAILURE() << "the sentinel's click never came";
    return events;
  }

  // Drops the events of kind Other, which come from window traffic a test does not control, so
  // that the rest can be counted exactly.
  std::vector<Event> ControlAndCloseEventsBeforeSentinel() {
    std::vector<Event> wanted;
    for (const Event& event : EventsBeforeSentinel()) {
      if (event.kind != EventKind::Other) wanted.push_back(event);
    }
    return wanted;
  }

  // Takes one event and leaves later ones queued, so successive calls walk through a test's
  // actions in order. The events of kind Other it passes on the way are lost.
  Event NextControlOrClose() {
    for (int guard = 0; guard < 1000; ++guard) {
      const Event event = toolkit.WaitEvent();
      if (event.kind != EventKind::Other) return event;
    }
    ADD_FAILURE() << "no control event or close request came";
    return {};
  }

  // The test framework builds a new fixture for each test, so every test has its own toolkit and
  // control numbers can be used again from test to test.
  Win32Toolkit toolkit{::GetModuleHandleW(nullptr)};
};

TEST_F(Win32ToolkitTest, MainWindowHasTheClientSizeAndNoWayToResizeOrMaximise) {
  RECT client{};
  ::GetClientRect(Main(), &client);
  EXPECT_EQ(client.right, Scaled(700));
  EXPECT_EQ(client.bottom, Scaled(300));
  // The toolkit answers in layout pixels, Windows in device pixels. At 144 DPI the client area is
  // 1050 pixels wide, and this still has to say 700.
  EXPECT_EQ(toolkit.WindowClientWidth(), 700);
  EXPECT_EQ(toolkit.WindowClientHeight(), 300);
  const LONG_PTR style = StyleOf(Main());
  EXPECT_EQ(style & WS_SYSMENU, WS_SYSMENU);
  EXPECT_EQ(style & WS_MINIMIZEBOX, WS_MINIMIZEBOX);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(WindowText(Main()), L"Quillstash");

  RECT frame{};
  ::GetWindowRect(Main(), &frame);
  // Each half is rounded down by itself, and the order matters: a screen of 1024 and a frame of
  // 707 give 512 - 353 = 159, while halving the difference would give 158.
  EXPECT_EQ(frame.left, ::GetSystemMetrics(SM_CXSCREEN) / 2 - (frame.right - frame.left) / 2);
  EXPECT_EQ(frame.top, ::GetSystemMetrics(SM_CYSCREEN) / 2 - (frame.bottom - frame.top) / 2);
}

TEST_F(Win32ToolkitTest, DialogIsCentredOverTheActiveWindowAndOwnedByIt) {
  // The dialog is centred over the active window and owned by it, so the main window has to be
  // active before the dialog opens.
  toolkit.ActivateWindow(kMain);
  ASSERT_TRUE(toolkit.OpenWindow(kDialog, 350, 300, "Beschreibung - \"Name\"",
                                 kSystemMenu | kMinimizeButton | kSizingBorder | kWindowCentered));
  HWND dialog = toolkit.WindowHandle(kDialog);
  EXPECT_EQ(StyleOf(dialog) & WS_THICKFRAME, WS_THICKFRAME);
  EXPECT_EQ(StyleOf(dialog) & WS_MAXIMIZEBOX, 0);
  EXPECT_EQ(::GetWindow(dialog, GW_OWNER), Main());
  RECT outer{}, inner{};
  ::GetWindowRect(Main(), &outer);
  ::GetWindowRect(dialog, &inner);
  const int width = inner.right - inner.left;
  const int height = inner.bottom - inner.top;
  // Centring may lead off the screen when the dialog is larger than its owner, so negative
  // positions become 0. An owner at 10 with width 200 and a dialog of width 366 give 10 + 100 -
  // 183 = -73, thus 0.
  EXPECT_EQ(inner.left, std::max(0L, outer.left + (outer.right - outer.left) / 2 - width / 2));
  EXPECT_EQ(inner.top, std::max(0L, outer.top + (outer.bottom - outer.top) / 2 - height / 2));
  EXPECT_EQ(toolkit.WindowClientWidth(), 350);

  toolkit.CloseWindow(kDialog);
  EXPECT_EQ(toolkit.WindowHandle(kDialog), nullptr);
  // The handle was kept from before the close, so this shows that the window is destroyed and not
  // merely hidden or forgotten by the toolkit.
  EXPECT_FALSE(::IsWindow(dialog));
}

TEST_F(Win32ToolkitTest, ControlsSitWhereAskedInTheInterfaceFont) {
  toolkit.CreateFrame(0, {5, 5, 490, 290}, "Prozeduren");
  toolkit.CreateLabel(1, {10, 20, 225, 16}, "Gespeicherte Prozeduren:", false);
  toolkit.CreateListView(2, {10, 36, 225, 229}, "Name", 150);
  toolkit.CreateLabel(21, {505, 20, 185, 16}, "Prozeduren-Liste:", true);
  toolkit.CreateButton(10, {240, 36, 20, 16}, ">>", false);

  const RECT button = ClientRectOf(toolkit.ControlHandle(10));
  EXPECT_EQ(button.left, Scaled(240));
  EXPECT_EQ(button.top, Scaled(36));
  EXPECT_EQ(button.right - button.left, Scaled(20));
  EXPECT_EQ(button.bottom - button.top, Scaled(16));
  EXPECT_EQ(toolkit.ControlHeight(2), 229);
  EXPECT_EQ(WindowText(toolkit.ControlHandle(10)), L">>");
  // WM_GETFONT answers 0 for a control that was never given a font and draws in the system font.
  for (int control : {0, 1, 2, 10, 21}) {
    EXPECT_NE(::SendMessageW(toolkit.ControlHandle(control), WM_GETFONT, 0, 0), 0) << control;
  }
  // Button types are numbers within the masked bits, not flags of their own, so the whole field is
  // compared.
  EXPECT_EQ(StyleOf(toolkit.ControlHandle(0)) & BS_TYPEMASK, BS_GROUPBOX);
  EXPECT_EQ(::GetWindowLongPtrW(toolkit.ControlHandle(21), GWL_EXSTYLE) & WS_EX_STATICEDGE,
            WS_EX_STATICEDGE);

  // A -1 leaves that value as it was: left stays 240 and width 20, while top becomes 50 and height
  // 30.
  toolkit.ResizeControl(10, {-1, 50, -1, 30});
  const RECT moved = ClientRectOf(toolkit.ControlHandle(10));
  EXPECT_EQ(moved.left, Scaled(240));
  EXPECT_EQ(moved.top, Scaled(50));
  EXPECT_EQ(moved.right - moved.left, Scaled(20));
  EXPECT_EQ(moved.bottom - moved.top, Scaled(30));
}

TEST_F(Win32ToolkitTest, ListViewIsAVirtualSingleSelectionReportList) {
  toolkit.CreateListView(2, {10, 36, 225, 229}, "Name", 150);
  toolkit.AddColumn(2, 1, "Parameter", 300);
  toolkit.AddColumn(2, 2, "Zeilenanzahl", 80);
  toolkit.AddColumn(2, 3, "Beschreibung", 80);
  HWND list = toolkit.ControlHandle(2);
  const LONG_PTR style = StyleOf(list);
  for (LONG_PTR flag : std::vector<LONG_PTR>{LVS_REPORT, LVS_SINGLESEL, LVS_SHOWSELALWAYS,
                                             LVS_OWNERDATA, LVS_NOSORTHEADER, WS_TABSTOP}) {
    EXPECT_EQ(style & flag, flag);
  }
  const auto extended = ::SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0);
  EXPECT_EQ(extended & LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
  EXPECT_EQ(extended & LVS_EX_GRIDLINES, 0);
  HWND header = reinterpret_cast<HWND>(::SendMessageW(list, LVM_GETHEADER, 0, 0));
  // One column comes from CreateListView and three from AddColumn.
  EXPECT_EQ(::SendMessageW(header, HDM_GETITEMCOUNT, 0, 0), 4);
  EXPECT_EQ(::SendMessageW(list, LVM_GETCOLUMNWIDTH, 1, 0), Scaled(300));
}

TEST_F(Win32ToolkitTest, RowsSelectionAndFocusMark) {
  toolkit.CreateListView(5, {265, 36, 225, 229}, "Name", 150);
  HWND list = toolkit.ControlHandle(5);
  toolkit.SetRows(5, NumberedRows(32767));
  EXPECT_EQ(toolkit.RowCount(5), 32767);
  EXPECT_EQ(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0), 32767);
  // The last row has index 32766. Reading it and a row in the middle shows that texts are found by
  // row at both places, not just that the count is right.
  EXPECT_EQ(CellText(list, 32766, 0), L"Row32766");
  EXPECT_EQ(CellText(list, 100, 2), L"101");

  toolkit.SetRowSelected(5, 7, true);
  EXPECT_TRUE(toolkit.IsRowSelected(5, 7));
  EXPECT_EQ(FocusedRow(list), 7);
  toolkit.SetRowSelected(5, 9, true);
  EXPECT_FALSE(toolkit.IsRowSelected(5, 7));  // single selection
  EXPECT_TRUE(toolkit.IsRowSelected(5, 9));
  toolkit.SetRowSelected(5, 9, false);
  EXPECT_FALSE(toolkit.IsRowSelected(5, 9));
  // Taking the selection away takes the focus mark along; the list then has no focused row at all.
  EXPECT_EQ(FocusedRow(list), -1);
  // An index past the end counts as not selected.
  EXPECT_FALSE(toolkit.IsRowSelected(5, 40000));
  toolkit.SetRowSelected(5, 40000, true);  // not a row: nothing happens

  // Row 3 is selected first so that the rebuild has a selection to lose; the new list has only two
  // rows.
  toolkit.SetRowSelected(5, 3, true);
  toolkit.SetRows(5, {{"A"}, {"C", "", "12"}});
  EXPECT_EQ(toolkit.RowCount(5), 2);
  EXPECT_FALSE(toolkit.IsRowSelected(5, 0));  // the rebuild took the selection
  EXPECT_FALSE(toolkit.IsRowSelected(5, 1));
  EXPECT_EQ(CellText(list, 1, 0), L"C");
  EXPECT_EQ(CellText(list, 1, 2), L"12");
  // The first row was given a single cell. A cell that a row lacks reads as empty.
  EXPECT_EQ(CellText(list, 0, 2), L"");
}

TEST_F(Win32ToolkitTest, ScrollsARowIntoViewOnlyWhenItIsHidden) {
  toolkit.CreateListView(2, {10, 36, 225, 229}, "Name", 150);
  HWND list = toolkit.ControlHandle(2);
  toolkit.SetRows(2, NumberedRows(100));
  const auto topIndex = [&] {
    return static_cast<int>(::SendMessageW(list, LVM_GETTOPINDEX, 0, 0));
  };
  // Counts only rows that fit completely, so top + perPage > 40 below means that row 40 is wholly
  // visible. With 12 rows a page, top may be 29 to 40. The bound of 40 makes sure the row is
  // hidden at the start; otherwise the call would have nothing to do.
  const auto perPage = static_cast<int>(::SendMessageW(list, LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_GT(perPage, 2);
  ASSERT_LT(perPage, 40);
  toolkit.ScrollRowIntoView(2, 40);
  const auto top = topIndex();
  EXPECT_LE(top, 40);
  EXPECT_GT(top + perPage, 40);
  toolkit.ScrollRowIntoView(2, top);  // visible already
  EXPECT_EQ(topIndex(), top);
  toolkit.ScrollRowIntoView(2, 500);  // not a row
  EXPECT_EQ(topIndex(), top);
}

TEST_F(Win32ToolkitTest, TextsCrossAsUtf8OrWindows1252) {
  toolkit.CreateTextField(26, {505, 77, 160, 20}, "", false);
  HWND field = toolkit.ControlHandle(26);
  // FC and DF do not form valid UTF-8, so the bytes are read as Windows-1252. The literal is split
  // because a \x escape takes every hex digit that follows, and the "e" would become part of it.
  toolkit.SetText(26,
                  "C:\\Quellen\\Gr\xFC\xDF"
                  "e.pb");  // Windows-1252 bytes
  EXPECT_EQ(WindowText(field),
            L"C:\\Quellen\\Gr\u00FC\u00DF"
            L"e.pb");
  // C3 A4 is valid UTF-8 and becomes one character; read as Windows-1252 it would be two.
  toolkit.SetText(26, "W\xC3\xA4hlen sie");  // a UTF-8 literal of ours
  EXPECT_EQ(WindowText(field), L"W\u00E4hlen sie");
  // Typed text comes back in the files' code page; what it lacks, as UTF-8.
  ::SetWindowTextW(field, L"\u00C4rger \u20AC \u0142");
  // The limit counts bytes. The whole text has 10: five for the first word, a space, 80 for the
  // euro sign, a space, and C5 82 for the last letter. A limit of 7 ends after the euro sign; 9
  // gives only 8 bytes, since the last letter needs two.
  EXPECT_EQ(toolkit.GetText(26, 100), "\xC4rger \x80 \xC5\x82");
  EXPECT_EQ(toolkit.GetText(26, 7), "\xC4rger \x80");
  EXPECT_EQ(toolkit.GetText(26, 9), "\xC4rger \x80 ");  // never half a character
}

TEST_F(Win32ToolkitTest, MultiLineFieldKeepsCrLfAndDoesNotWrap) {
  toolkit.CreateMultiLineField(100, {5, 5, 340, 265}, "eins\r\nzwei\r\ndrei");
  HWND field = toolkit.ControlHandle(100);
  // One line per CR LF pair and no more; a wrapping field would count its wrapped lines too.
  EXPECT_EQ(::SendMessageW(field, EM_GETLINECOUNT, 0, 0), 3);
  EXPECT_EQ(toolkit.GetText(100, 31999), "eins\r\nzwei\r\ndrei");
  const LONG_PTR style = StyleOf(field);
  for (LONG_PTR flag :
       std::vector<LONG_PTR>{ES_MULTILINE, ES_AUTOHSCROLL, WS_HSCROLL, WS_VSCROLL, ES_WANTRETURN}) {
    EXPECT_EQ(style & flag, flag);
  }
  // Typed (the program itself hands a field no more than it reads back).
  ::SetWindowTextW(field, std::wstring(40000, L'x').c_str());
  EXPECT_EQ(toolkit.GetText(100, 31999).size(), 31999u);
}

// A list may hold texts of many megabytes; the controls get a cut with a
// visible mark, and the description dialog can show one without editing it.
TEST_F(Win32ToolkitTest, HugeTextsAreShownCutWithAMark) {
  const std::string huge(20u * 1024u * 1024u, 'p');
  toolkit.CreateListView(2, {10, 36, 225, 229}, "Name", 150);
  toolkit.AddColumn(2, 1, "Parameter", 300);
  toolkit.SetRows(2, {{"Huge", huge}});
  // CellText reads at most 511 characters, so the mark can be the last one only if the toolkit's
  // cut, mark included, fits into that.
  const std::wstring cell = CellText(toolkit.ControlHandle(2), 0, 1);
  ASSERT_FALSE(cell.empty());
  EXPECT_EQ(cell.back(), L'\u2026');

  toolkit.CreateMultiLineField(100, {5, 5, 340, 265}, huge);
  HWND field = toolkit.ControlHandle(100);
  const std::wstring shown = WindowText(field);
  // The mark counts towards the limit of 31999, which is also what the tests read back from such a
  // field.
  EXPECT_LE(shown.size(), 31999u);
  // Has to stop the test: with fewer than 10 characters the subtraction below would wrap round.
  // The mark with its leading space is exactly 10 long.
  ASSERT_GT(shown.size(), 10u);
  EXPECT_EQ(shown.substr(shown.size() - 10), L" [gek\u00FCrzt]");
  toolkit.SetReadOnly(100, true);
  EXPECT_EQ(StyleOf(field) & ES_READONLY, ES_READONLY);
}

TEST_F(Win32ToolkitTest, CloseRequestIsAnEventAndTheWindowStays) {
  ::PostMessageW(Main(), WM_CLOSE, 0, 0);
  const Event event = NextControlOrClose();
  EXPECT_EQ(event.kind, EventKind::CloseRequest);
  EXPECT_EQ(event.window, kMain);
  EXPECT_TRUE(::IsWindow(Main()));

  // The message is sent, not posted, so that it is handled while the window is still disabled. A
  // posted one would be handled only after the window is enabled again, and would then count as a
  // request.
  toolkit.EnableWindow(kMain, false);
  ::SendMessageW(Main(), WM_CLOSE, 0, 0);
  toolkit.EnableWindow(kMain, true);
  EXPECT_EQ(ControlAndCloseEventsBeforeSentinel().size(), 0u);
}

// The session's end: Windows may end the program once WM_ENDSESSION is
// answered, so the shutdown writes run inside it, once, with no one to ask;
// the loop then hears a close request.
TEST_F(Win32ToolkitTest, TheSessionsEndRunsTheShutdownWritesThereWithoutAQuestion) {
  int runs = 0;
  // Starts as Yes, so that the No expected below can only have come from the message box call.
  Answer answered = Answer::Yes;
  toolkit.WhenSessionEnds([this, &runs, &answered] {
    ++runs;
    answered = toolkit.MessageBox("Datei geändert", "?", Buttons::YesNoDefaultNo, Icon::Question);
  });
  // The query only asks for consent, and the session may still go on afterwards. So nothing has
  // been written yet and the program can still ask; both change with WM_ENDSESSION.
  EXPECT_EQ(::SendMessageW(Main(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_EQ(toolkit.CanAsk(), true);
  ::SendMessageW(Main(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  ::SendMessageW(Main(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
  EXPECT_EQ(runs, 1);
  // No PromptAnswer is armed here, so a box that really opened would wait for someone to press a
  // button. The call has to return the default by itself.
  EXPECT_EQ(answered, Answer::No);
  EXPECT_EQ(toolkit.CanAsk(), false);
  const Event event = NextControlOrClose();
  EXPECT_EQ(event.kind, EventKind::CloseRequest);
  EXPECT_EQ(event.window, kMain);
}

TEST_F(Win32ToolkitTest, TimedWaitEndsWithTheFirstEventOrNoneWhenTimeRunsOut) {
  int polls = 0;
  // Opening the window leaves events behind. They are polled away first, or the 30 ms wait below
  // would end with one of them instead of None.
  while (toolkit.WaitEventFor(0).kind != EventKind::None) {
    ASSERT_LT(++polls, 1000) << "a poll never came back empty";
  }
  EXPECT_EQ(toolkit.WaitEventFor(30).kind, EventKind::None);

  // A close request posted from another thread while the wait sleeps.
  struct Poster {
    // Sleeps a little so that the main thread is likely to be waiting already when the message
    // arrives. Posting to a window of another thread wakes that thread's message wait.
    static DWORD WINAPI Run(LPVOID window) {
      ::Sleep(20);
      ::PostMessageW(static_cast<HWND>(window), WM_CLOSE, 0, 0);
      return 0;
    }
  };
  const ULONGLONG start = ::GetTickCount64();
  HANDLE thread = ::CreateThread(nullptr, 0, &Poster::Run, Main(), 0, nullptr);
  ASSERT_NE(thread, nullptr);
  Event event;
  // Other events may end a wait before the close request does, so the wait is repeated until it
  // comes. None would mean that the full 60 seconds ran out.
  for (int guard = 0; guard < 1000 && event.kind != EventKind::CloseRequest; ++guard) {
    event = toolkit.WaitEventFor(60000);
    ASSERT_NE(event.kind, EventKind::None);
  }
  ::WaitForSingleObject(thread, INFINITE);
  ::CloseHandle(thread);
  EXPECT_EQ(event.kind, EventKind::CloseRequest);
  EXPECT_EQ(event.window, kMain);
  EXPECT_LT(::GetTickCount64() - start, 30000u) << "the event ends the wait, not the timeout";
}

TEST_F(Win32ToolkitTest, UserActionsAreEventsAndTheProgramsOwnChangesAreNot) {
  toolkit.CreateListView(2, {10, 36, 225, 229}, "Name", 150);
  toolkit.CreateButton(3, {10, 270, 225, 20}, "Entfernen", false);
  toolkit.CreateTextField(26, {505, 77, 160, 20}, "", false);
  toolkit.SetRows(2, NumberedRows(3));

  // A single-line edit control reports a changed text to its parent whoever changed it, so the
  // toolkit has to keep its own changes out of the events.
  toolkit.SetText(26, "gesetzt");
  toolkit.SetRowSelected(2, 1, true);
  toolkit.SetRows(2, NumberedRows(3));
  EXPECT_EQ(ControlAndCloseEventsBeforeSentinel().size(), 0u);

  ::SendMessageW(toolkit.ControlHandle(3), BM_CLICK, 0, 0);
  Event event = NextControlOrClose();
  EXPECT_EQ(event.kind, EventKind::Control);
  EXPECT_EQ(event.control, 3);
  EXPECT_EQ(event.window, kMain);
  EXPECT_EQ(event.type, ControlEventType::Changed);

  ::SetWindowTextW(toolkit.ControlHandle(26), L"getippt");
  // The text was set past the toolkit, which makes the edit control report a change just as typing
  // does.
  EXPECT_EQ(NextControlOrClose().control, 26);

  // Enter on the list view with the focus activates; so does a double-click.
  toolkit.ActivateWindow(kMain);
  // Puts the list in the state a user pressing Enter would have; the key is then posted straight
  // to it.
  toolkit.SetFocus(2);
  ::PostMessageW(toolkit.ControlHandle(2), WM_KEYDOWN, VK_RETURN, 0);
  event = NextControlOrClose();
  EXPECT_EQ(event.control, 2);
  EXPECT_EQ(event.type, ControlEventType::Activated);

  ::PostMessageW(toolkit.ControlHandle(2), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
  ::PostMessageW(toolkit.ControlHandle(2), WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
  ::PostMessageW(toolkit.ControlHandle(2), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 30));
  ::PostMessageW(toolkit.ControlHandle(2), WM_LBUTTONUP, 0, MAKELPARAM(20, 30));
  // The clicks may bring other events of the list as well, so it is enough that one of them is an
  // activation.
  bool activated = false;
  for (const Event& seen : ControlAndCloseEventsBeforeSentinel()) {
    if (seen.control == 2 && seen.type == ControlEventType::Activated) activated = true;
  }
  EXPECT_TRUE(activated);
}

TEST_F(Win32ToolkitTest, TabWalksTheEnabledTabStopsInCreationOrderAndWraps) {
  toolkit.CreateLabel(1, {10, 20, 225, 16}, "Label", false);
  toolkit.CreateListView(2, {10, 36, 225, 100}, "Name", 150);
  toolkit.CreateButton(3, {10, 140, 100, 20}, "Entfernen", false);
  toolkit.CreateTextField(22, {505, 36, 160, 20}, "nur lesen", true);
  toolkit.CreateButton(23, {670, 36, 20, 20}, "...", false);
  toolkit.CreateMultiLineField(100, {300, 100, 100, 100}, "");
  // Disabled after creation, so the walk has to skip a control that would otherwise be the next
  // stop after the list. The read-only field stays a stop.
  toolkit.EnableControl(3, false);
  EXPECT_FALSE(::IsWindowEnabled(toolkit.ControlHandle(3)));
  toolkit.ActivateWindow(kMain);
  toolkit.SetFocus(2);
  ASSERT_EQ(::GetFocus(), toolkit.ControlHandle(2));

  // Presses Tab on whatever has the focus and returns the number of the control that has it
  // afterwards, -1 for one not in the list. The posted keys take effect only when the loop runs,
  // so the events are drained before the focus is read.
  const auto pressTab = [&](bool shift) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The shift state is set each time, also to up, so that a press with Shift does not leak into
    // the next one.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    ::SetKeyboardState(keys);
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    ::PostMessageW(::GetFocus(), WM_CHAR, L'\t', 0);  // as if something translated it
    EventsBeforeSentinel();
    return toolkit.ControlHandle(22) == ::GetFocus()    ? 22
           : toolkit.ControlHandle(23) == ::GetFocus()  ? 23
           : toolkit.ControlHandle(100) == ::GetFocus() ? 100
           : toolkit.ControlHandle(2) == ::GetFocus()   ? 2
                                                        : -1;
  };
  EXPECT_EQ(pressTab(false), 22);  // past the label and the disabled button
  EXPECT_EQ(pressTab(false), 23);
  EXPECT_EQ(pressTab(false), 100);
  EXPECT_EQ(pressTab(false), 2);   // round to the first
  EXPECT_EQ(pressTab(true), 100);  // and back to the last
  EXPECT_EQ(pressTab(true), 23);
  EXPECT_EQ(pressTab(true), 22);
  EXPECT_EQ(pressTab(true), 2);
  EXPECT_FALSE(IsKeyDown(VK_CONTROL));
  // The multi-line field had the focus for some of the presses, and a tab character was posted to
  // it each time.
  EXPECT_EQ(toolkit.GetText(100, 100), "");  // no tab character went in
}

// Answers a prompt of the program from inside its modal loop.
struct PromptAnswer {
  // Static, because the timer and window callbacks are plain function pointers and the timer's has
  // no room for data of ours. They run on the test's own thread, from the box's message loop, so
  // nothing needs a lock.
  static inline UINT command = 0;       // the button to press, 0 to close the box
  static inline std::wstring fileName;  // for a file requester
  static inline std::wstring seenText;
  // The box's buttons as shown, left to right ("" for none), "!" after a
  // caption wider than its button.
  static inline std::wstring seenButtons;

  static std::wstring ButtonsOf(HWND box) {
    // Keyed by the left edge, so sorting gives the order on screen whatever the order of the ids.
    // Buttons at 400 and 480 come out as "&Ja|&Nein".
    std::vector<std::pair<LONG, std::wstring>> shown;
    for (const int id : {IDOK, IDYES, IDNO, IDCANCEL}) {
      HWND button = ::GetDlgItem(box, id);
      if (button == nullptr || !::IsWindowVisible(button)) continue;
      RECT place{};
      ::GetWindowRect(button, &place);
      std::wstring caption = WindowText(button);
      HDC dc = ::GetDC(button);
      // A fresh device context has the system font selected, and measuring with that would give
      // the wrong width. The former font goes back before the context is released.
      HGDIOBJ previous =
          ::SelectObject(dc, reinterpret_cast<HFONT>(::SendMessageW(button, WM_GETFONT, 0, 0)));
      RECT needed{};
      ::DrawTextW(dc, caption.c_str(), -1, &needed, DT_CALCRECT | DT_SINGLELINE);
      ::SelectObject(dc, previous);
      ::ReleaseDC(button, dc);
      // DT_CALCRECT draws nothing and only widens the rectangle, which starts at 0, so its right
      // edge is the width the caption needs.
      if (needed.right > place.right - place.left) caption += L"!";
      shown.emplace_back(place.left, caption);
    }
    std::sort(shown.begin(), shown.end());
    std::wstring all;
    for (const auto& [left, caption] : shown) all += (all.empty() ? L"" : L"|") + caption;
    return all;
  }

  // Called for each top-level window of the thread. TRUE goes on to the next, FALSE ends the
  // search once a box has been answered.
  static BOOL CALLBACK AnswerWindow(HWND window, LPARAM) {
    wchar_t className[32] = {};
    ::GetClassNameW(window, className, 32);
    // The class name of standard dialogs, which message boxes and file requesters share; the
    // toolkit's own windows are passed over. A box not yet visible is left for a later tick.
    if (std::wstring(className) != L"#32770" || !::IsWindowVisible(window)) return TRUE;
    HWND text = ::GetDlgItem(window, 0xFFFF);
    if (text != nullptr) seenText = WindowText(text);
    seenButtons = ButtonsOf(window);
    if (!fileName.empty()) {
      // The name box of the explorer-style requester (cmb13, or edt1).
      HWND name = ::GetDlgItem(window, 0x47C);
      if (name == nullptr) name = ::GetDlgItem(window, 0x480);
      if (name != nullptr) ::SetWindowTextW(name, fileName.c_str());
      ::PostMessageW(window, WM_COMMAND, IDOK, 0);
    } else if (command == 0) {
      ::PostMessageW(window, WM_CLOSE, 0, 0);
    } else {
      ::PostMessageW(window, WM_COMMAND, command, 0);
    }
    // The answer was posted, not sent, so it is handled after this callback has returned to the
    // box's loop.
    return FALSE;
  }

  // Looks for a box every 100 ms. The enumeration returns zero when AnswerWindow stopped it, and
  // the timer then ends, so one arming answers one box.
  static void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
    if (!::EnumThreadWindows(::GetCurrentThreadId(), &AnswerWindow, 0)) {
      ::KillTimer(nullptr, timer);
    }
  }

  // Has to be called before the box opens, since that call does not return until the box is
  // answered. It clears what the last box showed, so old texts cannot satisfy a new check. The
  // caller kills the returned timer too, for the case that no box appeared.
  static UINT_PTR Arm(UINT button, std::wstring name = {}) {
    command = button;
    fileName = std::move(name);
    seenText.clear();
    seenButtons.clear();
    return ::SetTimer(nullptr, 0, 100, &OnTimer);
  }
};

TEST_F(Win32ToolkitTest, MessageBoxAnswersWithTheButtonPressedAndCancelWhenClosed) {
  // Closes the box without pressing a button, which has to count as Cancel.
  const UINT_PTR timer = PromptAnswer::Arm(0);
  EXPECT_EQ(
      toolkit.MessageBox("Frage", "Wirklich l\xC3\xB6schen?", Buttons::YesNoCancel, Icon::Question),
      Answer::Cancel);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(PromptAnswer::seenText, L"Wirklich l\u00F6schen?");

  const UINT_PTR second = PromptAnswer::Arm(IDYES);
  EXPECT_EQ(toolkit.MessageBox("Frage", "Ja?", Buttons::YesNo, Icon::Question), Answer::Yes);
  ::KillTimer(nullptr, second);
}

// The program speaks German whatever language Windows speaks: its boxes'
// buttons carry the labels of a German Windows, each whole on its button.
TEST_F(Win32ToolkitTest, MessageBoxButtonsSpeakGerman) {
  // The & is the mark of the access key; it belongs to the caption and is returned with it.
  const struct {
    Buttons buttons;
    const wchar_t* shown;
  } cases[] = {
      {Buttons::Ok, L"OK"},
      {Buttons::YesNo, L"&Ja|&Nein"},
      {Buttons::YesNoDefaultNo, L"&Ja|&Nein"},
      {Buttons::YesNoCancel, L"&Ja|&Nein|Abbrechen"},
  };
  for (const auto& c : cases) {
    const UINT_PTR timer = PromptAnswer::Arm(0);
    toolkit.MessageBox("Frage", "Wirklich?", c.buttons, Icon::Question);
    ::KillTimer(nullptr, timer);
    // An exact comparison also covers the width: a caption too wide for its button would have a
    // "!" after it.
    EXPECT_EQ(PromptAnswer::seenButtons, c.shown) << static_cast<int>(c.buttons);
  }
}

TEST_F(Win32ToolkitTest, FileRequesterGivesEachChosenFileInTurn) {
  wchar_t temp[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temp);
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::wstring folder =
      std::wstring(temp) + L"quillstash-requester-" + std::to_wstring(::GetCurrentProcessId());
  ::CreateDirectoryW(folder.c_str(), nullptr);
  for (const wchar_t* name : {L"a.pb", L"b.pb", L"c.pb"}) {
    HANDLE file = ::CreateFileW((folder + L"\\" + name).c_str(), GENERIC_WRITE, 0, nullptr,
                                CREATE_ALWAYS, 0, nullptr);
    ::CloseHandle(file);
  }
  const std::string folderText = TextFromWide(folder);

  // Several names are typed into the name box in quotes with spaces between them. Each has to come
  // back as a full path.
  const UINT_PTR timer = PromptAnswer::Arm(IDOK, L"\"a.pb\" \"b.pb\" \"c.pb\"");
  const std::vector<std::string> chosen =
      toolkit.OpenFileRequester("Importieren", folderText, "", "PureBasic (*.pb)|*.pb", true);
  ::KillTimer(nullptr, timer);
  EXPECT_EQ(chosen, (std::vector<std::string>{folderText + "\\a.pb", folderText + "\\b.pb",
                                              folderText + "\\c.pb"}));

  // Several files are allowed here too, but one is chosen; it has to come back as a list with one
  // full path.
  const UINT_PTR single = PromptAnswer::Arm(IDOK, L"b.pb");
  EXPECT_EQ(toolkit.OpenFileRequester("Quellcode", folderText, "", "Alle Dateien (*.*)|*.*", true),
            std::vector<std::string>{folderText + "\\b.pb"});
  ::KillTimer(nullptr, single);

  // The files go first, because RemoveDirectoryW removes only an empty folder.
  for (const wchar_t* name : {L"a.pb", L"b.pb", L"c.pb"}) {
    ::DeleteFileW((folder + L"\\" + name).c_str());
  }
  ::RemoveDirectoryW(folder.c_str());
}

}  // namespace
}  // namespace quill
