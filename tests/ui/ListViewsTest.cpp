/*
 * Checks how the two list views of the main window mirror the session's library and source lists,
 * and how a row is selected and read back. Records go into the session through SetLibrary and
 * SetSource before the window shows, because the rows are built from the session at that moment or
 * by a later RefreshListViews. The results are read from the scripted toolkit's controls. A
 * rebuild also writes to the session, renaming clashing names and moving the current record, so
 * some tests check both sides.
 */
#include "ui/ListViews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "library/ListMask.h"

namespace quill::test {
namespace {

using ListViewsTest = UiTest;
using Rows = std::vector<ListRow>;

TEST_F(ListViewsTest, ShowsEachLibraryRecordWithItsLineCountAndWhetherItHasADescription) {
  // The description decides the last cell by being there at all: the single blank of "Blank" gives
  // "Ja", while "Init", which has none, gives "Nein".
  SetLibrary({Procedure("Init", "(keine)", {"Procedure Init()", "EndProcedure"}),
              Procedure("Sum", "a.l, b.l", {"Procedure.l Sum(a.l, b.l)", "  x", "EndProcedure"},
                        "Adds two numbers"),
              Procedure("Blank", "(keine)", {"Procedure Blank()"}, " ")});
  ShowMainWindow();

  EXPECT_EQ(toolkit.Control(LibraryListView).RowTexts(), (Rows{{"Init", "(keine)", "2", "Nein"},
                                                               {"Sum", "a.l, b.l", "3", "Ja"},
                                                               {"Blank", "(keine)", "1", "Ja"}}));
}

TEST_F(ListViewsTest, ShowsEachSourceProcedureWithItsLineThenTheEmptyEndRow) {
  SetSource({"; header", "Procedure A()", "EndProcedure", "", "Procedure.s B(x.s)", "  y", "  z",
             "EndProcedure"});
  ShowMainWindow();

  EXPECT_EQ(toolkit.Control(SourceListView).RowTexts(),
            (Rows{{"A", "(keine)", "2", "2"}, {"B", "x.s", "5", "4"}, {"", "", "", ""}}));
}

TEST_F(ListViewsTest, EmptyListsGiveNoLibraryRowsAndOnlyTheSourceEndRow) {
  ShowMainWindow();

  EXPECT_EQ(toolkit.Control(LibraryListView).RowCount(), 0);
  EXPECT_EQ(toolkit.Control(SourceListView).RowTexts(), (Rows{{"", "", "", ""}}));
  EXPECT_EQ(GetSelectedItem(ui, LibraryListView), -1);
  // The end row is a real row with index 0 here, so it can be selected although the source holds
  // no procedure.
  SelectListItem(ui, SourceListView, 0);
  EXPECT_EQ(GetSelectedItem(ui, SourceListView), 0);
}

TEST_F(ListViewsTest, ShowsTheNamesAsTheConflictPassLeavesThemInTheChosenListsOnly) {
  SetLibrary({ShortProcedure("Draw"), ShortProcedure("Draw")});
  SetSource({"Procedure Draw()", "EndProcedure", "Procedure Draw()", "EndProcedure"});
  // Opening alone fills no rows, which lets the zero source rows after the library refresh prove
  // that the mask was kept to.
  ASSERT_TRUE(OpenMainWindow(ui));

  RefreshListViews(ui, kLibraryMask);
  EXPECT_EQ(toolkit.Control(LibraryListView).Cell(1, 0), "Draw_1");
  EXPECT_EQ(NamesOf(session.SourceProcedures), (std::vector<std::string>{"Draw", "Draw"}));
  EXPECT_EQ(toolkit.Control(SourceListView).RowCount(), 0);

  RefreshListViews(ui, kSourceMask);
  EXPECT_EQ(toolkit.Control(SourceListView).Cell(1, 0), "Draw_1");
  // A second pass finds nothing left to rename.
  RefreshListViews(ui, kBothMask);
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (std::vector<std::string>{"Draw", "Draw_1"}));
}

// Positions count from 1 while MoveToIndex counts from 0: three records end at 3u. The source ends
// at 2u, since its empty end row is no record.
TEST_F(ListViewsTest, ARebuildClearsTheSelectionAndLeavesTheLastRecordCurrent) {
  SetLibrary({ShortProcedure("A"), ShortProcedure("B"), ShortProcedure("C")});
  SetSource({"Procedure X()", "EndProcedure", "Procedure Y()", "EndProcedure"});
  ShowMainWindow();
  SelectListItem(ui, LibraryListView, 1);
  SelectListItem(ui, SourceListView, 0);
  // Moved to the first record, so that a rebuild that left the position alone would show.
  session.LibraryProcedures.MoveToIndex(0);
  session.SourceProcedures.MoveToIndex(0);

  RefreshListViews(ui, kBothMask);

  EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{});
  EXPECT_EQ(SelectedRows(SourceListView), std::vector<int>{});
  EXPECT_EQ(session.LibraryProcedures.CurrentPosition(), 3u);
  EXPECT_EQ(session.SourceProcedures.CurrentPosition(), 2u);
}

// The focus mark alone is no selection: a click below the last row clears the
// selection but leaves the mark where it was.
TEST_F(ListViewsTest, GetSelectedItemReadsTheSelectionNotTheFocusMark) {
  SetLibrary({ShortProcedure("A"), ShortProcedure("B"), ShortProcedure("C")});
  ShowMainWindow();
  ClickRow(LibraryListView, 2);
  // Clicks take effect when the loop runs, so the check is queued between them; a direct call here
  // would come before the first click.
  toolkit.QueueAction([&] { EXPECT_EQ(GetSelectedItem(ui, LibraryListView), 2); });
  ClickRow(LibraryListView, -1);
  toolkit.QueueAction([&] {
    EXPECT_EQ(toolkit.Control(LibraryListView).FocusMarkedRow(), 2);
    EXPECT_EQ(GetSelectedItem(ui, LibraryListView), -1);
  });
  RunLoopThenClose();
}

TEST_F(ListViewsTest, SelectListItemMarksOneRowAndScrollsOnlyWhenItIsOutOfView) {
  std::vector<ProcedureRecord> records;
  for (int i = 0; i < 100; ++i) records.push_back(ShortProcedure("P" + std::to_string(i)));
  SetLibrary(records);
  ShowMainWindow();
  // 229 pixels show 12 full rows and part of a 13th.
  toolkit.SetFocus(ImportButton);

  SelectListItem(ui, LibraryListView, 40);
  const ScriptedControl& view = toolkit.Control(LibraryListView);
  EXPECT_EQ(view.SelectedRows(), std::vector<int>{40});
  EXPECT_EQ(view.FocusMarkedRow(), 40);
  ASSERT_EQ(view.scrollRequests.size(), 1u);
  EXPECT_EQ(view.scrollRequests[0].row, 40);
  EXPECT_EQ(view.scrollRequests[0].scrolled, true);
  EXPECT_EQ(view.IsRowVisible(40), true);

  // Row 41 is already in view after the scroll to row 40. The request is still made and recorded,
  // but with nothing to scroll.
  SelectListItem(ui, LibraryListView, 41);
  EXPECT_EQ(view.SelectedRows(), std::vector<int>{41});
  ASSERT_EQ(view.scrollRequests.size(), 2u);
  EXPECT_EQ(view.scrollRequests[1].scrolled, false);
  // Selecting does not take the keyboard focus.
  EXPECT_EQ(toolkit.FocusedControl(), ImportButton);
}

TEST_F(ListViewsTest, SelectListItemOfAnIndexThatIsNoRowClearsAllAndScrollsNothing) {
  SetLibrary({ShortProcedure("A"), ShortProcedure("B"), ShortProcedure("C")});
  ShowMainWindow();
  struct Case {
    const char* name;
    int listView;
    int row;
  };
  // Valid rows of the three-record library are 0 to 2, so 3 is the first index past the end and 7
  // lies well beyond it.
  for (const Case& c :
       {Case{"source, -1", SourceListView, -1}, Case{"library, 7 of 3", LibraryListView, 7},
        Case{"library, 3 of 3", LibraryListView, 3}}) {
    SCOPED_TRACE(c.name);
    // Gives the next call a selection to clear. The requests are counted after it, so that its own
    // scroll request is not charged to the invalid row.
    SelectListItem(ui, c.listView, 0);
    const auto requestsBefore = toolkit.Control(c.listView).scrollRequests.size();

    SelectListItem(ui, c.listView, c.row);

    EXPECT_EQ(SelectedRows(c.listView), std::vector<int>{});
    EXPECT_EQ(toolkit.Control(c.listView).FocusMarkedRow(), -1);
    EXPECT_EQ(toolkit.Control(c.listView).scrollRequests.size(), requestsBefore);
  }
}

}  // namespace
}  // namespace quill::test
