/*
 * Checks how the main window is built on the scripted toolkit: its size and place, the controls
 * with their geometry, the columns, the tab order and the failure to open. PrepareMainWindow
 * builds everything out of sight, and OpenMainWindow leaves the finished window shown and active.
 * Neither the rows of the list views nor their contents belong to this step. What the session or
 * toolkit should contribute, such as the path of the list or a forced height, has to be set before
 * the window is built.
 */
#include "ui/MainWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"

namespace quill::test {
namespace {

using MainWindowTest = UiTest;

// One control as it should come out. The two flags stand last with defaults, so a row names them
// only where one is set; a read-only control without a border has to spell out the false before
// it.
struct ExpectedControl {
  int number;
  ControlKind kind;
  int x, y, width, height;
  std::string text;
  bool bordered = false;
  bool readOnly = false;
};

// The whole main window for list views of the requested 229 pixels, in the
// order of creation.
std::vector<ExpectedControl> ExpectedControls(const std::string& procedureFile) {
  using K = ControlKind;
  // The numbers hang together: a label at 20 with height 16 puts its list at 36, and 36 + 229 + 5
  // gives 270 for the remove buttons. In the options, 505 + 160 + 5 gives 670 for the "..."
  // buttons.
  return {
      {ProceduresFrame, K::Frame, 5, 5, 490, 290, "Prozeduren"},
      {LibraryLabel, K::Label, 10, 20, 225, 16, "Gespeicherte Prozeduren:"},
      {LibraryListView, K::ListView, 10, 36, 225, 229, ""},
      {LibraryRemoveButton, K::Button, 10, 270, 225, 20, "Entfernen"},
      {SourceLabel, K::Label, 265, 20, 225, 16, "Prozeduren im Quellcode:"},
      {SourceListView, K::ListView, 265, 36, 225, 229, ""},
      {SourceRemoveButton, K::Button, 265, 270, 225, 20, "Entfernen"},
      {ToSourceButton, K::Button, 240, 36, 20, 16, ">>"},
      {ToLibraryButton, K::Button, 240, 57, 20, 16, "<<"},
      {OptionsFrame, K::Frame, 500, 5, 195, 290, "Optionen und Extras"},
      {LibraryFileLabel, K::Label, 505, 20, 185, 16, "Prozeduren-Liste:", true},
      {LibraryFileField, K::TextField, 505, 36, 160, 20, procedureFile, false, true},
      {LibraryFileBrowseButton, K::Button, 670, 36, 20, 20, "..."},
      {MergeLabel, K::Label, 505, 61, 185, 16, "Externe Liste einmischen", true},
      {MergeFileField, K::TextField, 505, 77, 160, 20, ""},
      {MergeBrowseButton, K::Button, 670, 77, 20, 20, "..."},
      {MergeButton, K::Button, 505, 97, 185, 18, "Mischen"},
      {ImportLabel, K::Label, 505, 120, 185, 16, "Prozeduren aus Dateien importieren", true},
      {ImportFilesField, K::TextField, 505, 136, 160, 20, ""},
      {ImportBrowseButton, K::Button, 670, 136, 20, 20, "..."},
      {ImportButton, K::Button, 505, 156, 185, 18, "Importieren"},
  };
}

TEST_F(MainWindowTest, OpensAFixedCentredWindowOfTheGivenClientSize) {
  ASSERT_TRUE(OpenMainWindow(ui));

  const ScriptedWindow& window = toolkit.Window(MainWindow);
  EXPECT_TRUE(window.open);
  EXPECT_EQ(window.title, "Quillstash");
  EXPECT_EQ(window.clientWidth, 700);
  EXPECT_EQ(window.clientHeight, 300);
  // The window is opened hidden and is still shown at the end, so OpenMainWindow shows it as a
  // step of its own.
  EXPECT_EQ(window.flags, kSystemMenu | kMinimizeButton | kScreenCentered | kOpenHidden);
  // Centred by the outer size, frame and title bar included, not by the 700 x 300 client area.
  EXPECT_EQ(window.x, (toolkit.ScreenWidth() - window.outerWidth) / 2);
  EXPECT_EQ(window.y, (toolkit.ScreenHeight() - window.outerHeight) / 2);
  EXPECT_TRUE(window.shown);
  EXPECT_EQ(toolkit.ActiveWindow(), MainWindow);
}

// Start-up builds the window while the files load: everything is there, but
// nothing reaches the screen, takes a click or owns a message until it shows.
TEST_F(MainWindowTest, IsBuiltWholeOutOfSightUntilShown) {
  // The message box below is shown with no scripted answer, so its Ok is given automatically.
  toolkit.AnswerOkBoxesAutomatically();
  ASSERT_TRUE(PrepareMainWindow(ui));

  const ScriptedWindow& window = toolkit.Window(MainWindow);
  EXPECT_TRUE(window.open);
  EXPECT_FALSE(window.shown);
  // Just the number of controls is compared, for which the path in the field does not matter.
  EXPECT_EQ(toolkit.ControlsOf(MainWindow).size(), ExpectedControls("").size());
  EXPECT_EQ(toolkit.ActiveWindow(), -1);
  toolkit.MessageBox("Fehler", "before the window", Buttons::Ok, Icon::Error);
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  // With no window active the box belongs to none; a hidden window as owner would tie the message
  // to something the person cannot see.
  EXPECT_EQ(toolkit.Messages()[0].ownerWindow, -1);

  toolkit.ShowWindow(MainWindow);
  EXPECT_TRUE(window.shown);
  EXPECT_EQ(toolkit.ActiveWindow(), MainWindow);
  EXPECT_EQ(window.x, (toolkit.ScreenWidth() - window.outerWidth) / 2);
}

TEST_F(MainWindowTest, CreatesEveryControlInOrderWithItsGeometryTextAndFlags) {
  // Set before opening, since the read-only field takes its text while the window is built.
  session.ProcedureFile = "/home/user/lists/Procedures.proc";
  ASSERT_TRUE(OpenMainWindow(ui));

  const auto expected = ExpectedControls(session.ProcedureFile);
  std::vector<int> numbers;
  for (const auto& control : expected) numbers.push_back(control.number);
  // The order of creation is compared as a whole first, because the tab order follows from it.
  // This also catches a control too many, which the loop below would miss.
  EXPECT_EQ(toolkit.ControlsOf(MainWindow), numbers);

  for (const auto& want : expected) {
    SCOPED_TRACE("control " + std::to_string(want.number));
    const ScriptedControl& got = toolkit.Control(want.number);
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.text, want.text);
    EXPECT_EQ(got.bordered, want.bordered);
    EXPECT_EQ(got.readOnly, want.readOnly);
    EXPECT_EQ(got.isDefault, false);
    // Holds right after opening even for ImportButton, although its field is still empty.
    EXPECT_EQ(got.enabled, true);
  }
}

TEST_F(MainWindowTest, GivesBothListViewsTheirColumnsAndNoRows) {
  ASSERT_TRUE(OpenMainWindow(ui));

  // Reduces the columns to pairs of title and width, which compare and print as plain values.
  const auto columns = [this](int control) {
    std::vector<std::pair<std::string, int>> result;
    for (const auto& column : toolkit.Control(control).columns) {
      result.emplace_back(column.title, column.width);
    }
    return result;
  };
  using Columns = std::vector<std::pair<std::string, int>>;
  EXPECT_EQ(
      columns(LibraryListView),
      (Columns{{"Name", 150}, {"Parameter", 300}, {"Zeilenanzahl", 80}, {"Beschreibung", 80}}));
  // The views differ in their last two columns, and the cells of a row have to keep the same
  // order: a source row gives the line first, then the line count.
  EXPECT_EQ(columns(SourceListView),
            (Columns{{"Name", 150}, {"Parameter", 300}, {"Zeile", 80}, {"Zeilenanzahl", 80}}));
  EXPECT_EQ(toolkit.Control(LibraryListView).RowCount(), 0);
  // Not even the empty end row is there yet; it comes when the rows are filled.
  EXPECT_EQ(toolkit.Control(SourceListView).RowCount(), 0);
}

// A toolkit may give a list view another height than the one asked for; the
// "Entfernen" buttons stay 5 pixels below the list's real bottom edge and the
// source column still starts on the label row.
TEST_F(MainWindowTest, PlacesTheRemoveButtonsBelowTheHeightTheToolkitReports) {
  // Forced before opening, because the places of the buttons are worked out while the controls are
  // created.
  toolkit.ForceListViewHeight(200);
  ASSERT_TRUE(OpenMainWindow(ui));

  // Gives 241 instead of the usual 270, so a fixed position in the layout would fail here.
  EXPECT_EQ(toolkit.Control(LibraryRemoveButton).y, 36 + 200 + 5);
  EXPECT_EQ(toolkit.Control(SourceRemoveButton).y, 36 + 200 + 5);
  // The second column starts again from the top, so nothing of the first list's height may carry
  // over into it.
  EXPECT_EQ(toolkit.Control(SourceLabel).y, 20);
  EXPECT_EQ(toolkit.Control(SourceListView).y, 36);
  EXPECT_EQ(toolkit.Control(SourceListView).height, 229);
  EXPECT_EQ(toolkit.Control(ToSourceButton).y, 36);
}

TEST_F(MainWindowTest, TabWalksListViewsFieldsAndButtonsInCreationOrder) {
  ASSERT_TRUE(OpenMainWindow(ui));

  // Of the 21 controls the two frames and five labels are passed over, which leaves 14 stops. The
  // read-only LibraryFileField keeps its stop.
  EXPECT_EQ(toolkit.TabOrder(MainWindow),
            (std::vector<int>{LibraryListView, LibraryRemoveButton, SourceListView,
                              SourceRemoveButton, ToSourceButton, ToLibraryButton, LibraryFileField,
                              LibraryFileBrowseButton, MergeFileField, MergeBrowseButton,
                              MergeButton, ImportFilesField, ImportBrowseButton, ImportButton}));
}

TEST_F(MainWindowTest, ReportsFailureAndCreatesNoControlWhenTheWindowCannotOpen) {
  // Scripted before the call. The false return has to come before any control is created, as there
  // is no window to hold one.
  toolkit.FailOpenWindow(MainWindow);

  EXPECT_EQ(OpenMainWindow(ui), false);
  EXPECT_EQ(toolkit.Window(MainWindow).open, false);
  EXPECT_EQ(toolkit.ControlsOf(MainWindow), std::vector<int>{});
}

}  // namespace
}  // namespace quill::test
