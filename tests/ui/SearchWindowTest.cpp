#include "ui/SearchWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/SettingsStore.h"
#include "source/PureBasicTokens.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;
using Rows = std::vector<ListRow>;

const Lines kSource = {"; Kopf", "Procedure Alpha(a)", "  ProcedureReturn a", "EndProcedure",
                       "",       "Procedure Beta()",   "EndProcedure"};

class SearchWindowTest : public UiTest {
 protected:
  // A library in which "artikel" stands in a name, a description and a code.
  void ShowSearchSession() {
    SetSource(kSource);
    SetLibrary({
        Procedure("ZeigeListe", "(keine)",
                  {"Procedure ZeigeListe()", "  ; alle Artikel", "  Debug 1", "EndProcedure"}),
        Procedure("Summe", "(a, b)",
                  {"Procedure Summe(a, b)", "  ProcedureReturn a + b", "EndProcedure"},
                  "Rechnet den Artikelpreis"),
        Procedure(
            "FindeArtikel", "(Nummer.l)",
            {"Procedure.i FindeArtikel(Nummer.l)", "  ProcedureReturn #Null", "EndProcedure"}),
    });
    ShowMainWindow();
  }

  const ScriptedControl& Results() const { return toolkit.Control(SearchResultsView); }
  const ScriptedControl& Preview() const { return toolkit.Control(SearchPreview); }
  // The texts of the preview's marks, in order.
  std::vector<std::string> MarkedTexts() const {
    std::vector<std::string> texts;
    for (const MarkedRange& mark : Preview().marks) {
      texts.push_back(Preview().text.substr(mark.offset, mark.length));
    }
    return texts;
  }
};

TEST_F(SearchWindowTest, CtrlFOpensOneSearchWindowWithTheFieldFocused) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  Check([&] {
    const ScriptedWindow& window = toolkit.Window(SearchWindow);
    EXPECT_TRUE(window.open);
    EXPECT_EQ(window.title, "Suchen");
    EXPECT_TRUE(window.HasFlag(kSizingBorder));
    EXPECT_EQ(window.clientWidth, kSearchWindowWidth);
    EXPECT_EQ(toolkit.FocusedControl(), SearchField);
    EXPECT_EQ(toolkit.Control(SearchInsertButton).text, "In Quellcode einfügen");
    EXPECT_EQ(toolkit.Control(SearchShowButton).text, "In Liste zeigen");
    EXPECT_EQ(Results().columns.size(), 3u);
    EXPECT_EQ(Results().columns[2].title, "Fundstelle");
    // Not modal: the main window still takes input.
    EXPECT_TRUE(toolkit.Window(MainWindow).enabled);
  });
  // Again from the search window itself: the same window comes to the front.
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.UserPressShortcut(SearchWindow, Shortcut::Find);
  Check([&] {
    EXPECT_EQ(toolkit.ActiveWindow(), SearchWindow);
    EXPECT_EQ(toolkit.FocusedControl(), SearchField);
    EXPECT_EQ(toolkit.Window(SearchWindow).openOrder, 2);
  });
  RunLoopThenClose();
  // Closing the main window closed the search window with it.
  EXPECT_FALSE(toolkit.Window(SearchWindow).open);
  EXPECT_TRUE(session.SearchWindowPlace.known);
}

TEST_F(SearchWindowTest, TypingShowsOrderedResultsAndPreviewsTheFirstWithTheMark) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("ARTIK");
  Check([&] {
    EXPECT_EQ(Results().RowTexts(), (Rows{{"FindeArtikel", "(Nummer.l)", "Name"},
                                          {"Summe", "(a, b)", "Beschreibung"},
                                          {"ZeigeListe", "(keine)", "Code, Zeile 2"}}));
    EXPECT_EQ(Results().SelectedRows(), std::vector<int>{0});
    const std::string code(session.LibraryProcedures.At(2).Code());
    EXPECT_EQ(Preview().text, code);
    EXPECT_EQ(Preview().tokens, TokenizePureBasic(code));
    EXPECT_EQ(MarkedTexts(), (Names{"Artik"}));
    EXPECT_TRUE(IsEnabled(SearchInsertButton));
  });
  // Selecting another result previews it, scrolled to its first occurrence.
  toolkit.UserSelectRow(SearchResultsView, 2);
  Check([&] {
    const std::string code(session.LibraryProcedures.At(0).Code());
    EXPECT_EQ(Preview().text, code);
    EXPECT_EQ(MarkedTexts(), (Names{"Artik"}));
    EXPECT_EQ(Preview().scrolledToLine, 2);
  });
  // A hit in the description: the description stands under the code, and
  // every place of every word is marked in both.
  TypeSearch("artik a");
  toolkit.UserSelectRow(SearchResultsView, 1);
  Check([&] {
    const ProcedureRecord& summe = session.LibraryProcedures.At(1);
    EXPECT_EQ(Preview().text,
              std::string(summe.Code()) + "\r\rBeschreibung:\r" + summe.Description);
    EXPECT_EQ(Preview().tokens, TokenizePureBasic(summe.Code()));
    EXPECT_EQ(MarkedTexts(), (Names{"a", "a", "Artik"}));
    EXPECT_EQ(Preview().scrolledToLine, 1);
  });
  // Narrowing keeps the selected record; a search without hits empties it all.
  TypeSearch("artikel alle");
  Check([&] {
    EXPECT_EQ(Results().RowTexts(), (Rows{{"ZeigeListe", "(keine)", "Code, Zeile 2"}}));
    EXPECT_EQ(Results().SelectedRows(), std::vector<int>{0});
  });
  TypeSearch("artikel keiner");
  Check([&] {
    EXPECT_EQ(Results().RowCount(), 0);
    EXPECT_EQ(Preview().text, "");
    EXPECT_FALSE(IsEnabled(SearchInsertButton));
    EXPECT_FALSE(IsEnabled(SearchShowButton));
  });
  // Taking letters back finds the earlier results again.
  TypeSearch("artik");
  Check([&] { EXPECT_EQ(Results().RowCount(), 3); });
  RunLoopThenClose();
}

// The result list is a view of the hits: typing on with the same hits leaves
// the rows (and their selection) alone, and only the preview's mark moves.
TEST_F(SearchWindowTest, TypingOnWithTheSameHitsKeepsTheRowsAndMovesOnlyTheMark) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("artik");
  toolkit.UserSelectRow(SearchResultsView, 2);
  int viewsSet = 0;
  Check([&] { viewsSet = Results().rowViewsSet; });
  TypeSearch("artike");
  Check([&] {
    EXPECT_EQ(Results().rowViewsSet, viewsSet);
    EXPECT_EQ(Results().SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(MarkedTexts(), (Names{"Artike"}));
  });
  TypeSearch("artikel alle");
  Check([&] {
    EXPECT_EQ(Results().rowViewsSet, viewsSet + 1);
    EXPECT_EQ(Results().RowTexts(), (Rows{{"ZeigeListe", "(keine)", "Code, Zeile 2"}}));
  });
  RunLoopThenClose();
}

// A list long enough that typing on puts the first rows on the screen before
// the rest of the hits are searched: after each key every row, the selection
// and the preview are the whole search's. "artikel" stands in the names of
// every third record and only in the code of the other even ones, whose hits
// move behind all the names; "artikel1" drops the selected record.
TEST_F(SearchWindowTest, TypingOnInALongListShowsTheWholeSearchsRows) {
  SetSource(kSource);
  std::vector<ProcedureRecord> records;
  for (int i = 0; i < 6200; ++i) {
    const std::string name = (i % 3 == 0 ? "Artikel" : "Art") + std::to_string(i);
    records.push_back(Procedure(
        name, "()",
        {"Procedure " + name + "()", i % 2 == 0 ? "  Artikel()" : "  Other()", "EndProcedure"}));
  }
  SetLibrary(std::move(records));
  ShowMainWindow();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  const auto expectWholeSearch = [&](const std::string& query, std::size_t selectedRecord) {
    const SearchResult whole = SearchProcedures(session.LibraryProcedures, query);
    const Rows rows = Results().RowTexts();
    ASSERT_EQ(rows.size(), whole.hits.size()) << query;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      ASSERT_EQ(rows[row].at(0), session.LibraryProcedures.At(whole.hits[row].record).Name)
          << query << " row " << row;
    }
    const auto selected =
        std::find_if(whole.hits.begin(), whole.hits.end(),
                     [&](const SearchHit& hit) { return hit.record == selectedRecord; });
    ASSERT_NE(selected, whole.hits.end()) << query;
    EXPECT_EQ(Results().SelectedRows(),
              std::vector<int>{static_cast<int>(selected - whole.hits.begin())})
        << query;
    EXPECT_EQ(Preview().text, session.LibraryProcedures.At(selectedRecord).Code()) << query;
  };
  TypeSearch("art");
  toolkit.UserSelectRow(SearchResultsView, 3);
  Check([&] { expectWholeSearch("art", 3); });
  TypeSearch("arti");
  Check([&] {
    expectWholeSearch("arti", 3);
    EXPECT_EQ(MarkedTexts(), (Names{"Arti"}));
  });
  TypeSearch("artikel");
  Check([&] { expectWholeSearch("artikel", 3); });
  TypeSearch("artikel1");
  Check([&] { expectWholeSearch("artikel1", 12); });
  RunLoopThenClose();
}

// Keys typed while a search runs wait in the toolkit's queue: the next search
// takes them all and looks only for the newest text, and what waited behind
// them comes in its turn, after that search.
TEST_F(SearchWindowTest, KeysTypedWhileASearchRunsAreSearchedForOnce) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  int viewsSet = 0;
  Check([&] { viewsSet = Results().rowViewsSet; });
  toolkit.UserType(SearchField, "summe");
  toolkit.UserType(SearchField, "artik");
  toolkit.UserType(SearchField, "zeige");
  toolkit.QueueTimeout();
  Check([&] {
    EXPECT_EQ(Results().rowViewsSet, viewsSet + 1);
    EXPECT_EQ(Results().RowTexts(), (Rows{{"ZeigeListe", "(keine)", "Name"}}));
  });
  // The click came after the keys: it shows the hit of the newest text.
  toolkit.UserType(SearchField, "artik");
  toolkit.UserType(SearchField, "summe");
  toolkit.UserClick(SearchShowButton);
  Check([&] {
    EXPECT_EQ(Results().rowViewsSet, viewsSet + 2);
    EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{1});
    EXPECT_EQ(toolkit.ActiveWindow(), MainWindow);
  });
  RunLoopThenClose();
}

// "In Quellcode einfügen" on a result must change the source exactly as ">>"
// on that library row does, before the selected source row.
TEST_F(SearchWindowTest, InsertChangesTheSourceExactlyAsToSource) {
  Session reference(toolkit);
  reference.SourceLines.Assign(kSource);
  {
    ShowSearchSession();
    toolkit.UserSelectRow(SourceListView, 1);
    toolkit.UserSelectRow(LibraryListView, 1);
    toolkit.UserClick(ToSourceButton);
    RunLoopThenClose();
  }
  const Lines expectedText = SourceText();
  const Names expectedNames = NamesOf(session.SourceProcedures);
  const auto expectedStarts = StartLinesOf(session.SourceProcedures);
  toolkit.CloseWindow(MainWindow);

  ShowSearchSession();
  toolkit.UserSelectRow(SourceListView, 1);
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("summe");
  toolkit.UserClick(SearchInsertButton);
  RunLoopThenClose();
  EXPECT_EQ(SourceText(), expectedText);
  EXPECT_EQ(NamesOf(session.SourceProcedures), expectedNames);
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), expectedStarts);
  EXPECT_EQ(session.LibraryProcedures.Count(), 3u);
}

TEST_F(SearchWindowTest, ShowInListByButtonAndDescriptionByDoubleClick) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("summe");
  toolkit.UserClick(SearchShowButton);
  Check([&] {
    EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{1});
    EXPECT_EQ(toolkit.ActiveWindow(), MainWindow);
    EXPECT_EQ(toolkit.FocusedControl(), LibraryListView);
    // Scrolled back to the names, wherever the list stood sideways.
    EXPECT_EQ(toolkit.Control(LibraryListView).firstColumnRequests, 1);
  });
  TypeSearch("zeige");
  toolkit.UserActivateRow(SearchResultsView, 0);
  Check([&] {
    EXPECT_TRUE(toolkit.Window(DescriptionDialog).open);
    EXPECT_FALSE(toolkit.Window(SearchWindow).enabled);
    EXPECT_FALSE(toolkit.Window(MainWindow).enabled);
  });
  toolkit.UserType(DescriptionField, "Zeigt alle");
  toolkit.UserClick(DescriptionOkButton);
  // Back where the double-click was.
  Check([&] { EXPECT_EQ(toolkit.ActiveWindow(), SearchWindow); });
  // The new description is found at once ("zeigt" stands only there).
  TypeSearch("zeigt alle");
  Check([&] {
    EXPECT_TRUE(toolkit.Window(SearchWindow).enabled);
    EXPECT_EQ(session.LibraryProcedures.At(0).Description, "Zeigt alle");
    EXPECT_EQ(Results().RowTexts(), (Rows{{"ZeigeListe", "(keine)", "Beschreibung"}}));
  });
  RunLoopThenClose();
}

// Under the preview the library procedures that ">>" of the hit would bring
// along, until they are in the source.
TEST_F(SearchWindowTest, TheLineUnderThePreviewNamesWhatComesAlong) {
  SetSource(kSource);
  SetLibrary({
      Procedure("Kasse", "()",
                {"Procedure Kasse()", "  x = Preis(1) + Rabatt(2) + Alpha(3)", "EndProcedure"}),
      Procedure("Preis", "(a)", {"Procedure Preis(a)", "  ProcedureReturn a", "EndProcedure"}),
      Procedure("Rabatt", "(a)", {"Procedure Rabatt(a)", "  ProcedureReturn a", "EndProcedure"}),
      Procedure("Alpha", "(a)", {"Procedure Alpha(a)", "  ProcedureReturn a", "EndProcedure"}),
  });
  ShowMainWindow();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("kasse");
  // Alpha is in the source already.
  Check([&] { EXPECT_EQ(toolkit.Control(SearchCalledLabel).text, "Kommt mit: Preis, Rabatt"); });
  TypeSearch("rabatt");
  toolkit.UserSelectRow(SearchResultsView, 0);  // Rabatt itself calls nothing
  Check([&] { EXPECT_EQ(toolkit.Control(SearchCalledLabel).text, ""); });
  toolkit.UserClick(SearchInsertButton);
  TypeSearch("kasse");
  Check([&] { EXPECT_EQ(toolkit.Control(SearchCalledLabel).text, "Kommt mit: Preis"); });
  RunLoopThenClose();
}

TEST_F(SearchWindowTest, KeysOfTheFieldAndTheResults) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("artikel");
  toolkit.UserPressDown(SearchWindow);
  Check([&] {
    EXPECT_EQ(toolkit.FocusedControl(), SearchResultsView);
    EXPECT_EQ(SelectedRows(SearchResultsView), std::vector<int>{0});
  });
  // Enter on a hit inserts it, as "In Quellcode einfügen" does.
  toolkit.UserSelectRow(SearchResultsView, 2);  // ZeigeListe, found in its code
  toolkit.UserPressEnter(SearchWindow);
  Check([&] {
    EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"ZeigeListe", "Alpha", "Beta"}));
  });
  // Enter in the field inserts the selected hit.
  TypeSearch("summe");
  toolkit.UserPressEnter(SearchWindow);
  Check([&] {
    EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Summe", "ZeigeListe", "Alpha", "Beta"}));
  });
  // Esc closes the window; in the main window it does nothing.
  toolkit.UserPressShortcut(SearchWindow, Shortcut::Escape);
  Check([&] {
    EXPECT_FALSE(toolkit.Window(SearchWindow).open);
    EXPECT_EQ(toolkit.ActiveWindow(), MainWindow);
  });
  toolkit.UserPressShortcut(MainWindow, Shortcut::Escape);
  Check([&] { EXPECT_TRUE(toolkit.Window(MainWindow).open); });
  RunLoopThenClose();
  EXPECT_TRUE(session.SearchWindowPlace.known);
}

// The search window may come to the front while the first question of an
// action is answered; the action's second question still belongs to the
// window it started in.
TEST_F(SearchWindowTest, QuestionsBelongToTheWindowTheActionStartedIn) {
  ShowSearchSession();
  toolkit.UserSelectRow(SourceListView, 0);
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  Check([&] { EXPECT_EQ(toolkit.ActiveWindow(), SearchWindow); });
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::No);
  toolkit.QueueControl(SourceRemoveButton);
  // From the search window, its questions are its own.
  TypeSearch("summe");
  toolkit.UserClick(SearchInsertButton);
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(SearchInsertButton);  // a second Summe
  RunLoopThenClose();
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Summe", "Beta"}));
  ASSERT_EQ(toolkit.Messages().size(), 3u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Wirklich löschen?");
  EXPECT_EQ(toolkit.Messages()[0].ownerWindow, MainWindow);
  EXPECT_EQ(toolkit.Messages()[1].title, "In Quellcode löschen?");
  EXPECT_EQ(toolkit.Messages()[1].ownerWindow, MainWindow);
  EXPECT_EQ(toolkit.Messages()[2].title, "Trotzdem einfügen?");
  EXPECT_EQ(toolkit.Messages()[2].ownerWindow, SearchWindow);
}

TEST_F(SearchWindowTest, ResultsFollowChangesOfTheLibrary) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  TypeSearch("artik");
  toolkit.UserSelectRow(LibraryListView, 2);
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.UserClick(LibraryRemoveButton);
  Check([&] {
    EXPECT_EQ(Results().RowTexts(), (Rows{{"Summe", "(a, b)", "Beschreibung"},
                                          {"ZeigeListe", "(keine)", "Code, Zeile 2"}}));
  });
  RunLoopThenClose();
}

TEST_F(SearchWindowTest, LayoutFollowsTheWindowSize) {
  EXPECT_EQ(LayOutSearchWindow(640, 420).results, (SearchWindowLayout::Box{5, 30, 630, 110}));
  EXPECT_EQ(LayOutSearchWindow(640, 420).preview, (SearchWindowLayout::Box{5, 145, 630, 220}));
  EXPECT_EQ(LayOutSearchWindow(640, 420).called, (SearchWindowLayout::Box{5, 368, 630, 16}));
  EXPECT_EQ(LayOutSearchWindow(640, 420).showButton, (SearchWindowLayout::Box{322, 395, 312, 20}));
  EXPECT_EQ(LayOutSearchWindow(0, 0).preview, (SearchWindowLayout::Box{5, 35, 0, 0}));
  // The columns fill the list but for its scroll bar, at every width.
  for (const int width : {640, 800, 1500, 100, 0}) {
    const SearchWindowLayout layout = LayOutSearchWindow(width, 420);
    const auto& columns = layout.resultColumns;
    EXPECT_EQ(columns[0] + columns[1] + columns[2], std::max(layout.results.width - 24, 0))
        << width;
    EXPECT_GE(columns[2], 0) << width;
  }
  EXPECT_EQ(LayOutSearchWindow(640, 420).resultColumns, (std::array<int, 3>{194, 281, 131}));

  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  toolkit.UserResize(SearchWindow, 800, 600);
  Check([&] {
    const SearchWindowLayout layout = LayOutSearchWindow(800, 600);
    const ScriptedControl& preview = Preview();
    EXPECT_EQ((SearchWindowLayout::Box{preview.x, preview.y, preview.width, preview.height}),
              layout.preview);
    EXPECT_EQ(toolkit.Control(SearchShowButton).y, 575);
    const auto& columns = Results().columns;
    ASSERT_EQ(columns.size(), 3u);
    for (std::size_t column = 0; column < columns.size(); ++column) {
      EXPECT_EQ(columns[column].width, layout.resultColumns[column]) << column;
    }
  });
  // Minimised and restored: the layout of the restored size, never of 0 x 0.
  toolkit.UserMinimize(SearchWindow);
  toolkit.UserRestore(SearchWindow);
  Check([&] { EXPECT_EQ(toolkit.Control(SearchField).width, 695); });
  RunLoopThenClose();
  // The main window's controls never moved.
  EXPECT_EQ(toolkit.Control(LibraryListView).x, 10);
  EXPECT_EQ(toolkit.Window(MainWindow).clientWidth, 700);
}

TEST_F(SearchWindowTest, PlaceIsKeptInItsOwnSettingsGroup) {
  session.SettingsPath = dir.file("Quillstash.ini");
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  toolkit.UserResize(SearchWindow, 700, 500);
  toolkit.QueueAction([&] { toolkit.MoveWindowTo(SearchWindow, 120, -5); });
  toolkit.QueueClose(SearchWindow);
  RunLoopThenClose();
  ASSERT_TRUE(WriteSettings(session));
  const std::string written = ReadFileBytes(session.SettingsPath);
  const std::string path = "[Path]\r\nProcedureFile = " + session.ProcedureFile +
                           "\r\nProcedureImportFile = \r\nListMixFiles = \r\nProcedureChooseDir = "
                           "\r\nProcedureMixDir = \r\nPBFileDir = \r\n";
  EXPECT_EQ(written,
            path + "[SearchWindow]\r\nX = 120\r\nY = -5\r\nWidth = 700\r\nHeight = 500\r\n");

  // The next run reads it back and opens the window there, kept whole on the
  // screen (its title bar was 5 pixels above it).
  Session next(toolkit);
  next.ProgramDir = session.ProgramDir;
  next.SettingsPath = session.SettingsPath;
  ASSERT_TRUE(ReadSettings(next));
  EXPECT_TRUE(next.SearchWindowPlace.known);
  UiContext nextUi(next, toolkit);
  toolkit.CloseWindow(MainWindow);
  ASSERT_TRUE(OpenMainWindow(nextUi));
  OpenSearchWindow(nextUi);
  const ScriptedWindow& window = toolkit.Window(SearchWindow);
  EXPECT_EQ((WindowGeometry{window.x, window.y, window.clientWidth, window.clientHeight}),
            (WindowGeometry{120, 0, 700, 500}));
  CloseSearchWindow(nextUi);
}

TEST_F(SearchWindowTest, FirstOpensBesideTheMainWindowWhereTheScreenHasRoom) {
  ShowSearchSession();
  const int mainWidth = toolkit.Window(MainWindow).outerWidth;
  OpenSearchWindow(ui);
  const int ownWidth = toolkit.Window(SearchWindow).outerWidth;
  CloseSearchWindow(ui);
  struct Row {
    const char* name;
    int screenWidth;
    int mainX;
    int x;
  };
  const std::vector<Row> rows = {
      {"room on the right", 1920, 100, 100 + mainWidth + 8},
      {"more room on the left", 1920, 1200, 1200 - 8 - ownWidth},
      {"short of room: pushed back onto the screen", 1024, 150, 1024 - ownWidth},
  };
  for (const Row& row : rows) {
    toolkit.SetScreenSize(row.screenWidth, 1080);
    toolkit.MoveWindowTo(MainWindow, row.mainX, 40);
    session.SearchWindowPlace = {};
    OpenSearchWindow(ui);
    EXPECT_EQ(toolkit.Window(SearchWindow).x, row.x) << row.name;
    EXPECT_EQ(toolkit.Window(SearchWindow).y, 40) << row.name;
    // Closed and opened again, it stands exactly where it stood.
    CloseSearchWindow(ui);
    OpenSearchWindow(ui);
    EXPECT_EQ(toolkit.Window(SearchWindow).x, row.x) << row.name;
    EXPECT_EQ(toolkit.Window(SearchWindow).y, 40) << row.name;
    CloseSearchWindow(ui);
  }
  toolkit.CloseWindow(MainWindow);
}

TEST_F(SearchWindowTest, AWindowClosedWhileMinimisedKeepsItsPlaceBefore) {
  ShowSearchSession();
  toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
  toolkit.UserResize(SearchWindow, 500, 350);
  toolkit.UserMinimize(SearchWindow);
  toolkit.QueueAction([&] { toolkit.MoveWindowTo(SearchWindow, -32000, -32000); });
  toolkit.QueueClose(SearchWindow);
  RunLoopThenClose();
  EXPECT_TRUE(session.SearchWindowPlace.known);
  EXPECT_EQ(session.SearchWindowPlace.width, 500);
  EXPECT_EQ(session.SearchWindowPlace.height, 350);
  EXPECT_GT(session.SearchWindowPlace.x, -32000);
}

TEST_F(SearchWindowTest, BrokenPlaceInTheSettingsIsIgnored) {
  session.SettingsPath = dir.file("Quillstash.ini");
  for (const char* group : {"[SearchWindow]\r\nX = 1\r\nY = 2\r\nWidth = 0\r\nHeight = 9\r\n",
                            "[SearchWindow]\r\nX = 1x\r\nY = 2\r\nWidth = 9\r\nHeight = 9\r\n",
                            "[SearchWindow]\r\nX = 1\r\nY = 2\r\nWidth = 9\r\n"}) {
    WriteFileBytes(session.SettingsPath, std::string("[Path]\r\n") + group);
    ReadSettings(session);
    EXPECT_FALSE(session.SearchWindowPlace.known) << group;
  }
  // Without a known place the group is not written at all.
  ASSERT_TRUE(WriteSettings(session));
  EXPECT_EQ(ReadFileBytes(session.SettingsPath).find("SearchWindow"), std::string::npos);
}

// ---- The list views' context menus, Delete and type-ahead ------------------

TEST_F(SearchWindowTest, ContextMenusOfferTheListsActions) {
  ShowSearchSession();
  toolkit.AnswerMenu(CopyCommand);
  toolkit.UserRightClickRow(LibraryListView, 2);
  toolkit.AnswerMenu(-1);
  // The end row, behind the three procedures now there: nothing to act on.
  toolkit.UserRightClickRow(SourceListView, 3);
  toolkit.AnswerMenu(SearchCommand);
  toolkit.UserRightClickRow(SourceListView, -1);
  RunLoopThenClose();

  ASSERT_EQ(toolkit.Menus().size(), 3u);
  const auto texts = [](const ShownMenu& menu) {
    std::vector<std::string> result;
    for (const MenuItem& item : menu.items) {
      result.push_back(item.text + (item.enabled ? "" : " (aus)"));
    }
    return result;
  };
  EXPECT_EQ(texts(toolkit.Menus()[0]),
            (Names{"In &Quellcode einfügen (>>)", "&Entfernen", "&Beschreibung…", "&Suchen…"}));
  EXPECT_EQ(texts(toolkit.Menus()[1]),
            (Names{"In die &Prozeduren-Liste übernehmen (<<) (aus)", "&Entfernen (aus)",
                   "&Beschreibung… (aus)", "&Suchen…", "PureBasic-&Regeln beim Lesen"}));
  // ">>" from the menu put FindeArtikel before Alpha, the first source row.
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"FindeArtikel", "Alpha", "Beta"}));
  EXPECT_FALSE(toolkit.Window(SearchWindow).open);  // closed with the main window
  EXPECT_EQ(toolkit.Menus()[2].chosen, SearchCommand);
}

TEST_F(SearchWindowTest, MenuAndDeleteKeyRemoveWithTheSameQuestions) {
  ShowSearchSession();
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::No);
  toolkit.AnswerMenu(RemoveCommand);
  toolkit.UserRightClickRow(SourceListView, 0);
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.UserPressDelete(MainWindow);
  // Delete with the focus in a text field is no removal.
  toolkit.QueueAction([&] { toolkit.SetFocus(MergeFileField); });
  toolkit.UserPressDelete(MainWindow);
  RunLoopThenClose();
  ASSERT_EQ(toolkit.Messages().size(), 3u);
  EXPECT_EQ(toolkit.Messages()[0].text, "Wollen sie die Prozedur \"Alpha\" wirklich löschen?");
  EXPECT_EQ(toolkit.Messages()[1].title, "In Quellcode löschen?");
  EXPECT_EQ(toolkit.Messages()[2].text, "Wollen sie die Prozedur \"ZeigeListe\" wirklich löschen?");
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Beta"}));
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Summe", "FindeArtikel"}));
  EXPECT_EQ(SourceText(), kSource);  // "In Quellcode löschen?" was answered No
}

TEST_F(SearchWindowTest, TypeAheadSelectsByTheFirstLetters) {
  SetSource(kSource);
  SetLibrary({ShortProcedure("Beta"), ShortProcedure("alpha"), ShortProcedure("Bert"),
              ShortProcedure("\xC3\x84nderung")});
  ShowMainWindow();
  struct Typing {
    const char* letters;
    int selected;
  };
  const std::vector<Typing> typings = {
      {"b", 0},         // the first B
      {"b", 2},         // the same letter again walks on
      {"b", 0},         // and wraps around
      {"ber", 2},       // longer text: the row that starts so
      {"A", 1},         // any case
      {"\xC3\xA4", 3},  // an umlaut, either case
      {"zz", 3},        // nothing fits: the selection stays
  };
  for (const Typing& typing : typings) {
    toolkit.UserTypeAhead(LibraryListView, typing.letters);
    Check([&, typing] {
      EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{typing.selected}) << typing.letters;
    });
  }
  toolkit.UserTypeAhead(SourceListView, "be");
  Check([&] {
    EXPECT_EQ(SelectedRows(SourceListView), std::vector<int>{1});
    EXPECT_TRUE(IsEnabled(ToLibraryButton));
  });
  RunLoopThenClose();
}

}  // namespace
}  // namespace quill::test
