/*
 * Exercises one list view through the toolkit's calls and through simulated mouse and key input,
 * and checks its cells, selection, scrolling, painting and events. The fixture builds a list of
 * four columns, keeps the QTreeView behind it and empties the event queue, so that a test sees
 * only the events it causes itself. What the user does has to be reported, while filling and
 * selecting by the program must leave the queue empty. Rows come either as a finished table
 * through SetRows or from a function given to SetRowView, which is asked for single cells.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

#include "QtTestSupport.h"
#include "ui/qt/QtToolkit.h"

namespace quill {
namespace {

using test::ControlEvent;
using test::TakeEvents;

constexpr int kList = 2;

// Each row has one cell for each of the fixture's four columns and carries its own index, so a
// cell read back tells which row it came from: row 7 is Proc7, (keine), 7, Nein.
std::vector<ListRow> NumberedRows(int count) {
  std::vector<ListRow> rows;
  for (int i = 0; i < count; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({"Proc" + n, "(keine)", n, "Nein"});
  }
  return rows;
}

class QtListViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(toolkit.OpenWindow(0, 700, 300, "Quillstash", kSystemMenu));
    // Creating the list already makes column 0 from the title and width given here, so the added
    // columns start at 1.
    toolkit.CreateListView(kList, {10, 36, 225, 229}, "Name", 150);
    toolkit.AddColumn(kList, 1, "Parameter", 300);
    toolkit.AddColumn(kList, 2, "Zeilenanzahl", 80);
    toolkit.AddColumn(kList, 3, "Beschreibung", 80);
    toolkit.CreateButton(3, {10, 270, 225, 20}, "Entfernen", false);
    view = static_cast<QTreeView*>(toolkit.ControlWidget(kList));
    TakeEvents(toolkit);
  }

  // The point is in the viewport's coordinates, which is why the clicks below go to the viewport
  // and not to the view. It lies in column 0 and is only useful for a row that is in sight.
  QPoint CentreOfRow(int row) const {
    return view->visualRect(view->model()->index(row, 0)).center();
  }
  std::string Cell(int row, int column) const {
    return view->model()->index(row, column).data().toString().toStdString();
  }

  QtToolkit toolkit;
  QTreeView* view = nullptr;
};

TEST_F(QtListViewTest, ReportFormWithTitlesThatDoNothingAndSidewaysScrolling) {
  QHeaderView& header = *view->header();
  EXPECT_FALSE(header.isHidden());
  EXPECT_FALSE(header.sectionsClickable());
  EXPECT_FALSE(view->isSortingEnabled());
  EXPECT_FALSE(view->rootIsDecorated());
  EXPECT_TRUE(view->uniformRowHeights());
  EXPECT_EQ(view->selectionMode(), QAbstractItemView::SingleSelection);
  EXPECT_EQ(view->selectionBehavior(), QAbstractItemView::SelectRows);
  const std::vector<std::pair<std::string, int>> columns = {
      {"Name", 150}, {"Parameter", 300}, {"Zeilenanzahl", 80}, {"Beschreibung", 80}};
  for (int i = 0; i < 4; ++i) {
    const auto at = static_cast<std::size_t>(i);
    EXPECT_EQ(view->model()->headerData(i, Qt::Horizontal).toString().toStdString(),
              columns[at].first);
    EXPECT_EQ(header.sectionSize(i), columns[at].second);
  }
  toolkit.SetRows(kList, NumberedRows(3));
  // Lets the view carry out its postponed layout, without which the scroll bar's range could still
  // be the old one. The columns add up to 150 + 300 + 80 + 80 = 610 pixels.
  QApplication::processEvents();
  EXPECT_GT(view->horizontalScrollBar()->maximum(), 0) << "610 pixels of columns in 225";
}

// A row view of tens of thousands of rows costs only the rows in sight: the
// program's cells are asked for when a row is painted, again after a
// repaint, and type-ahead reads column 0.
TEST_F(QtListViewTest, ARowViewIsAskedOnlyForTheRowsInSight) {
  std::set<std::size_t> asked;
  std::string prefix = "Proc";
  // The function captures by reference, so asked and prefix have to stay alive while the view uses
  // it. It also means that changing prefix later alters the cells without setting the view again.
  toolkit.SetRowView(kList, 30000, [&](std::size_t row, std::size_t column) {
    asked.insert(row);
    return column == 0 ? prefix + std::to_string(row) : std::string("(keine)");
  });
  toolkit.SetRowSelected(kList, 0, true);
  view->show();
  // Painting needs an exposed window, and without it the set of asked rows could stay empty and
  // prove nothing.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
  QApplication::processEvents();
  view->viewport()->repaint();
  EXPECT_EQ(toolkit.RowCount(kList), 30000);
  ASSERT_FALSE(asked.empty());
  // Forty rows in a list 229 pixels high would be under 6 pixels each, so the limit lies well
  // above what can be in sight and far below 30000.
  EXPECT_LT(asked.size(), 40u) << "rows asked for: " << asked.size();
  EXPECT_LT(*asked.rbegin(), 40u);
  // A row that was never painted can still be read. This call itself adds 29999 to the set, so it
  // has to come after the checks above and before the set is cleared.
  EXPECT_EQ(Cell(29999, 0), "Proc29999");

  asked.clear();
  prefix = "Neu";
  toolkit.RepaintRows(kList);
  // repaint() paints at once, whereas update() would only schedule it and the checks below would
  // come too early.
  view->viewport()->repaint();
  EXPECT_EQ(Cell(0, 0), "Neu0");
  EXPECT_LT(asked.size(), 40u);
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 0)) << "a repaint keeps the selection";

  // SetRows ends the view.
  toolkit.SetRows(kList, NumberedRows(2));
  // Cleared only after SetRows, so that the last check sees calls made once the new rows are in
  // place.
  asked.clear();
  view->viewport()->repaint();
  EXPECT_EQ(Cell(1, 0), "Proc1");
  EXPECT_TRUE(asked.empty());
}

TEST_F(QtListViewTest, TheSelectionShowsWhichListHasTheFocus) {
  constexpr int kOther = 5;
  toolkit.CreateListView(kOther, {265, 36, 225, 229}, "Name", 150);
  toolkit.SetRows(kList, NumberedRows(3));
  toolkit.SetRows(kOther, NumberedRows(3));
  toolkit.SetRowSelected(kList, 1, true);
  toolkit.SetRowSelected(kOther, 1, true);
  auto* other = static_cast<QTreeView*>(toolkit.ControlWidget(kOther));
  ASSERT_TRUE(test::MakeActive(*toolkit.WindowWidget(0)));

  // The colour the selected row is painted in, beside its text.
  const auto selectionColour = [](QTreeView& list) {
    const QRect row = list.visualRect(list.model()->index(1, 0));
    return list.viewport()->grab().toImage().pixelColor(row.right() - 5, row.center().y());
  };
  // The style may shade what it fills a little.
  const auto near = [](const QColor& a, const QColor& b) {
    // Adds up the differences of the three channels. The sum can reach 765, so a limit of 16
    // allows slight shading but not another colour.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           16;
  };
  const QColor active = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
  // Each list gets the focus once, so each is seen both with and without it while its selected row
  // stays the same.
  for (QTreeView* focused : {view, other}) {
    toolkit.SetFocus(focused == view ? kList : kOther);
    QApplication::processEvents();
    ASSERT_TRUE(focused->hasFocus());
    QTreeView& unfocused = focused == view ? *other : *view;
    EXPECT_TRUE(near(selectionColour(*focused), active))
        << selectionColour(*focused).name().toStdString() << " for " << active.name().toStdString();
    // Without the focus the mark must differ from the active highlight, and also from the plain
    // background, or the selection would seem to be lost.
    const QColor quiet = selectionColour(unfocused);
    EXPECT_FALSE(near(quiet, active)) << quiet.name().toStdString();
    EXPECT_FALSE(near(quiet, unfocused.palette().color(QPalette::Base))) << "still marked";
  }
}

TEST_F(QtListViewTest, RowsFilledAtOnceOrOneByOneShowTheSameCells) {
  // The second row has only two of the four cells. Its missing ones must read as empty, and its
  // Windows-1252 bytes must show as "Größe".
  toolkit.SetRows(kList, {{"Foo", "(keine)", "2", "Ja"},
                          {"Gr\xF6\xDF"
                           "e",
                           "(a)"}});
  EXPECT_EQ(toolkit.RowCount(kList), 2);
  EXPECT_EQ(Cell(0, 3), "Ja");
  EXPECT_EQ(Cell(1, 0), "Größe");
  EXPECT_EQ(Cell(1, 2), "") << "a row with fewer cells";

  toolkit.SetRows(kList, {});
  EXPECT_EQ(toolkit.RowCount(kList), 0);
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{}) << "filling is not the user's doing";
}

TEST_F(QtListViewTest, ListAtTheFormatsLimitFillsAndSelectsItsLastRow) {
  toolkit.SetRows(kList, NumberedRows(32767));
  EXPECT_EQ(toolkit.RowCount(kList), 32767);
  // Only the last row is given true. The calls with false reach rows that are not selected and
  // must change nothing.
  for (int row = 0; row < 32767; ++row) toolkit.SetRowSelected(kList, row, row == 32766);
  toolkit.ScrollRowIntoView(kList, 32766);
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 32766));
  EXPECT_FALSE(toolkit.IsRowSelected(kList, 0));
  EXPECT_EQ(Cell(32766, 0), "Proc32766");
  EXPECT_EQ(view->verticalScrollBar()->value(), view->verticalScrollBar()->maximum());
}

TEST_F(QtListViewTest, SelectionMarksGoTogetherAndAreNotReportedWhenSetByTheProgram) {
  toolkit.SetRows(kList, NumberedRows(5));
  toolkit.SetRowSelected(kList, 2, true);
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 2));
  EXPECT_EQ(view->currentIndex().row(), 2);
  toolkit.SetRowSelected(kList, 3, true);
  EXPECT_FALSE(toolkit.IsRowSelected(kList, 2)) << "single selection";
  toolkit.SetRowSelected(kList, 3, false);
  EXPECT_FALSE(toolkit.IsRowSelected(kList, 3));
  // Taking the mark away also clears the current row, so the two do not drift apart.
  EXPECT_FALSE(view->currentIndex().isValid());
  // Five rows end at index 4, so row 9 does not exist and the call must select nothing.
  toolkit.SetRowSelected(kList, 9, true);
  EXPECT_FALSE(toolkit.IsRowSelected(kList, 9));
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{});

  toolkit.SetRowSelected(kList, 1, true);
  // The new rows equal the old ones, yet the mark must go: the selection belongs to the filling
  // and not to the row's contents.
  toolkit.SetRows(kList, NumberedRows(5));
  EXPECT_FALSE(toolkit.IsRowSelected(kList, 1)) << "a refill clears the selection";
}

TEST_F(QtListViewTest, ClickSelectsTheWholeRowAndReportsTheChange) {
  toolkit.SetRows(kList, NumberedRows(5));
  // In the "Parameter" column: the row is selected wherever it is clicked.
  const QPoint inSecondColumn(view->header()->sectionPosition(1) + 10, CentreOfRow(1).y());
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, inSecondColumn);
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 1));
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{ControlEvent(0, kList)});

  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, CentreOfRow(1));
  EXPECT_EQ(TakeEvents(toolkit), std::vector<Event>{}) << "the selection did not change";
}

TEST_F(QtListViewTest, RowIsActivatedByALeftDoubleClickOrByEnter) {
  toolkit.SetRows(kList, NumberedRows(5));
  // The first click of the pair selects the row and the second activates it, so the change must be
  // reported before the activation.
  test::DoubleClick(*view->viewport(), CentreOfRow(3));
  EXPECT_TRUE(toolkit.IsRowSelected(kList, 3));
  EXPECT_EQ(TakeEvents(toolkit),
            (std::vector<Event>{ControlEvent(0, kList),
                                ControlEvent(0, kList, ControlEventType::Activated)}));

  // The right button may still move the selection, so Changed events are accepted here and only an
  // activation would fail.
  test::DoubleClick(*view->viewport(), CentreOfRow(2), Qt::RightButton);
  for (const Event& event : TakeEvents(toolkit)) {
    EXPECT_EQ(event.type, ControlEventType::Changed) << "a right double-click activates nothing";
  }
  // Five rows do not reach the bottom of the list, so a point 5 pixels above the lower edge has no
  // row under it.
  const QPoint belowTheRows(20, view->viewport()->height() - 5);
  test::DoubleClick(*view->viewport(), belowTheRows);
  for (const Event& event : TakeEvents(toolkit)) {
    EXPECT_EQ(event.type, ControlEventType::Changed) << "nor one on empty space";
  }

  // Return and the keypad's Enter are different keys in Qt, and each must activate the row once.
  QTest::keyClick(view, Qt::Key_Return);
  QTest::keyClick(view, Qt::Key_Enter);
  EXPECT_EQ(TakeEvents(toolkit),
            (std::vector<Event>{ControlEvent(0, kList, ControlEventType::Activated),
                                ControlEvent(0, kList, ControlEventType::Activated)}));
}

TEST_F(QtListViewTest, ScrollsOnlyToARowThatCannotBeSeen) {
  toolkit.SetRows(kList, NumberedRows(100));
  QApplication::processEvents();
  QScrollBar& bar = *view->verticalScrollBar();
  ASSERT_EQ(bar.value(), 0);

  toolkit.SetRowSelected(kList, 40, true);
  EXPECT_EQ(bar.value(), 0) << "selecting alone does not scroll";
  toolkit.ScrollRowIntoView(kList, 40);
  const int scrolled = bar.value();
  EXPECT_GT(scrolled, 0);
  // Touching the visible area is enough here, because a row that is partly in sight counts as
  // visible.
  EXPECT_TRUE(view->viewport()->rect().intersects(view->visualRect(view->model()->index(40, 0))));

  // One pixel below the upper edge lies the topmost row, even if that edge cuts it.
  const int topRow = view->indexAt(QPoint(5, 1)).row();
  toolkit.ScrollRowIntoView(kList, topRow);
  EXPECT_EQ(bar.value(), scrolled) << "visible rows do not scroll the list";

  // A row cut by the bottom edge counts as visible.
  toolkit.ScrollRowIntoView(kList, 0);
  const int cutRow = view->indexAt(QPoint(5, view->viewport()->height() - 1)).row();
  // indexAt gives row -1 where there is no row, and the check below would then say nothing about a
  // cut row.
  ASSERT_GE(cutRow, 0);
  const int before = bar.value();
  toolkit.ScrollRowIntoView(kList, cutRow);
  EXPECT_EQ(bar.value(), before);

  // The columns are much wider than the list, so there is room to move 100 pixels sideways, and a
  // jump back to the left would be noticed.
  view->horizontalScrollBar()->setValue(100);
  toolkit.ScrollRowIntoView(kList, 90);
  EXPECT_EQ(view->horizontalScrollBar()->value(), 100) << "scrolling stays vertical";
  // The rows run from 0 to 99, so -1 and 100 lie just outside at either end. Nothing is compared
  // afterwards; the calls only have to return.
  toolkit.ScrollRowIntoView(kList, -1);
  toolkit.ScrollRowIntoView(kList, 100);
}

}  // namespace
}  // namespace quill
