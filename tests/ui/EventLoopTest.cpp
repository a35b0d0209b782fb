#include "ui/EventLoop.h"

#include <gtest/gtest.h>

#include "source/SourceBuffer.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "UiTestFixture.h"
#include "library/ListMask.h"

namespace quill::test {
namespace {

using Lines = std::vector<std::string>;
using Names = std::vector<std::string>;
using Rows = std::vector<ListRow>;
using Starts = std::vector<std::int32_t>;

// Alpha at lines 3 to 5, Beta at 7 and 8, and other code right after Beta,
// which no removal may take.
const Lines kSource = {"; Kopf",       "Global x", "Procedure Alpha(a)", "  ProcedureReturn a",
                       "EndProcedure", "",         "Procedure Beta()",   "EndProcedure",
                       "x = 1"};
const Lines kGammaCode = {"Procedure Gamma(g)", "  Debug g", "EndProcedure"};
const Lines kGammaBlock = {"", "Procedure Gamma(g)", "  Debug g", "EndProcedure", ""};

Lines Concat(std::initializer_list<Lines> parts) {
  Lines all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

Lines Slice(const Lines& lines, std::size_t from, std::size_t to) {
  return {lines.begin() + static_cast<std::ptrdiff_t>(from),
          lines.begin() + static_cast<std::ptrdiff_t>(to)};
}

class EventLoopTest : public UiTest {
 protected:
  // The source above and a library of Gamma (3 lines) and Delta (2 lines).
  void ShowStandardSession() {
    SetSource(kSource);
    SetLibrary({Procedure("Gamma", "g", kGammaCode), ShortProcedure("Delta")});
    ShowMainWindow();
  }

  // Removes the selected source procedure and its text: both questions Yes.
  void RemoveFromSourceAndText(int row) {
    ClickRow(SourceListView, row);
    toolkit.AnswerMessage(Answer::Yes);
    toolkit.AnswerMessage(Answer::Yes);
    toolkit.UserClick(SourceRemoveButton);
  }

  void CopyLibraryRowToSource(int libraryRow, int sourceRow) {
    ClickRow(LibraryListView, libraryRow);
    if (sourceRow >= 0) ClickRow(SourceListView, sourceRow);
    toolkit.UserClick(ToSourceButton);
  }

  void ExpectMessage(std::size_t index, const std::string& title, const std::string& text,
                     Buttons buttons) {
    ASSERT_LT(index, toolkit.Messages().size());
    const ShownMessageBox& box = toolkit.Messages()[index];
    EXPECT_EQ(box.title, title);
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.buttons, buttons);
    EXPECT_EQ(box.icon, Icon::Question);
  }
};

// ---- Control states --------------------------------------------------------

TEST_F(EventLoopTest, TheFirstPassDisablesEveryButtonThatNeedsASelectionOrAFile) {
  ShowStandardSession();
  RunLoopThenClose();

  for (int button : {LibraryRemoveButton, ToSourceButton, SourceRemoveButton, ToLibraryButton,
                     MergeButton, ImportButton}) {
    EXPECT_EQ(IsEnabled(button), false) << "button " << button;
  }
  for (int button : {LibraryFileBrowseButton, MergeBrowseButton, ImportBrowseButton}) {
    EXPECT_EQ(IsEnabled(button), true) << "button " << button;
  }
}

TEST_F(EventLoopTest, EnablesEachButtonForItsSelectionOrItsField) {
  struct Case {
    const char* name;
    int libraryRow;
    int sourceRow;
    std::string mergeText;
    std::string importText;
    bool libraryButtons;  // LibraryRemoveButton and ">>"
    bool sourceButtons;   // SourceRemoveButton and "<<"
    bool merge;
    bool import;
  };
  const Case cases[] = {
      {"nothing selected", -1, -1, "", "", false, false, false, false},
      {"a library row", 1, -1, "", "", true, false, false, false},
      {"a source procedure", -1, 0, "", "", false, true, false, false},
      {"the last source procedure", -1, 1, "", "", false, true, false, false},
      {"the source end row", -1, 2, "", "", false, false, false, false},
      {"both lists", 0, 1, "", "", true, true, false, false},
      {"a merge file", -1, -1, "/x/a.proc", "", false, false, true, false},
      {"a merge text of blanks", -1, -1, "   ", "", false, false, false, false},
      {"import files", -1, -1, "", "/x/a.pb;/x/b.pb", false, false, false, true},
      {"an import text of blanks", -1, -1, "", " ", false, false, false, false},
  };
  ShowStandardSession();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SelectListItem(ui, LibraryListView, c.libraryRow);
    SelectListItem(ui, SourceListView, c.sourceRow);
    session.MergeFileText = c.mergeText;
    session.ImportFilesText = c.importText;
    // One pass both shows the texts and sets the buttons by them.
    UpdateControlStates(ui);

    EXPECT_EQ(IsEnabled(LibraryRemoveButton), c.libraryButtons);
    EXPECT_EQ(IsEnabled(ToSourceButton), c.libraryButtons);
    EXPECT_EQ(IsEnabled(SourceRemoveButton), c.sourceButtons);
    EXPECT_EQ(IsEnabled(ToLibraryButton), c.sourceButtons);
    EXPECT_EQ(IsEnabled(MergeButton), c.merge);
    EXPECT_EQ(IsEnabled(ImportButton), c.import);
    EXPECT_EQ(toolkit.Control(MergeFileField).text, c.mergeText);
    EXPECT_EQ(toolkit.Control(ImportFilesField).text, c.importText);
  }
}

TEST_F(EventLoopTest, PutsTheFileFieldsBackToTheirValuesAtTheNextEvent) {
  ShowStandardSession();
  session.ProcedureFile = "/lists/Other.proc";
  toolkit.UserType(MergeFileField, "typed.proc");
  // Typed text never enables the button it would feed.
  Check([&] { EXPECT_EQ(IsEnabled(MergeButton), false); });
  toolkit.UserType(ImportFilesField, "typed.pb");
  Check([&] { EXPECT_EQ(IsEnabled(ImportButton), false); });
  toolkit.QueueOther(MainWindow);
  Check([&] {
    EXPECT_EQ(toolkit.Control(MergeFileField).text, "");
    EXPECT_EQ(toolkit.Control(ImportFilesField).text, "");
    EXPECT_EQ(toolkit.Control(LibraryFileField).text, "/lists/Other.proc");
    EXPECT_EQ(IsEnabled(MergeButton), false);
    EXPECT_EQ(IsEnabled(ImportButton), false);
  });
  RunLoopThenClose();
}

TEST_F(EventLoopTest, ASelectionChangeOnlyUpdatesTheButtons) {
  ShowStandardSession();
  ClickRow(LibraryListView, 0);
  Check([&] {
    EXPECT_EQ(IsEnabled(ToSourceButton), true);
    EXPECT_EQ(toolkit.Window(DescriptionDialog).number, -1);
  });
  ClickRow(LibraryListView, -1);
  Check([&] { EXPECT_EQ(IsEnabled(ToSourceButton), false); });
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), kSource);
}

// ---- Descriptions ----------------------------------------------------------

TEST_F(EventLoopTest, ActivatingALibraryRowEditsItsDescription) {
  ShowStandardSession();
  toolkit.UserActivateRow(LibraryListView, 1);
  Check([&] { EXPECT_EQ(toolkit.Window(DescriptionDialog).title, "Beschreibung - \"Delta\""); });
  toolkit.UserType(DescriptionField, "Zeile 1\r\nZeile 2");
  toolkit.UserClick(DescriptionOkButton);
  Check([&] {
    EXPECT_EQ(toolkit.Control(LibraryListView).Cell(1, 3), "Ja");
    EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{});
  });
  toolkit.UserActivateRow(LibraryListView, 0);
  toolkit.UserType(DescriptionField, "verworfen");
  toolkit.UserClick(DescriptionCancelButton);
  RunLoopThenClose();

  EXPECT_EQ(session.LibraryProcedures.At(1).Description, "Zeile 1\r\nZeile 2");
  EXPECT_EQ(session.LibraryProcedures.At(0).Description, "");
  EXPECT_EQ(toolkit.Control(LibraryListView).Cell(0, 3), "Nein");
}

TEST_F(EventLoopTest, ActivationWithoutARecordRowOpensNoDialog) {
  ShowStandardSession();
  toolkit.QueueControl(LibraryListView, ControlEventType::Activated);
  toolkit.UserActivateRow(SourceListView, 2);  // the end row
  RunLoopThenClose();

  EXPECT_EQ(toolkit.Window(DescriptionDialog).number, -1);
}

TEST_F(EventLoopTest, ASourceDescriptionIsKeptForTheRunButShownInNoColumn) {
  ShowStandardSession();
  const Rows rowsBefore = toolkit.Control(SourceListView).RowTexts();
  toolkit.UserActivateRow(SourceListView, 1);
  Check([&] { EXPECT_EQ(toolkit.Window(DescriptionDialog).title, "Beschreibung - \"Beta\""); });
  toolkit.UserType(DescriptionField, "Nur im Speicher");
  toolkit.UserClick(DescriptionOkButton);
  Check([&] { EXPECT_EQ(toolkit.Control(SourceListView).RowTexts(), rowsBefore); });
  toolkit.UserActivateRow(SourceListView, 1);
  Check([&] { EXPECT_EQ(toolkit.Control(DescriptionField).text, "Nur im Speicher"); });
  toolkit.UserClick(DescriptionCancelButton);
  RunLoopThenClose();

  EXPECT_EQ(session.SourceProcedures.At(1).Description, "Nur im Speicher");
}

// ---- Removing from the library ---------------------------------------------

TEST_F(EventLoopTest, RemovingALibraryRecordAsksThenSelectsTheRowThatTookItsPlace) {
  struct Case {
    const char* name;
    std::vector<std::string> library;
    int row;
    Names remaining;
    std::vector<int> selected;
  };
  const Case cases[] = {
      {"a middle record", {"A", "B", "C"}, 1, {"A", "C"}, {1}},
      {"the first record", {"A", "B", "C"}, 0, {"B", "C"}, {0}},
      {"the last record", {"A", "B", "C"}, 2, {"A", "B"}, {1}},
      {"the only record", {"A"}, 0, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ProcedureRecord> records;
    for (const auto& name : c.library) records.push_back(ShortProcedure(name));
    SetLibrary(records);
    if (!toolkit.Window(MainWindow).open) {
      ASSERT_TRUE(OpenMainWindow(ui));
    }
    RefreshListViews(ui, kBothMask);
    const auto messagesBefore = toolkit.Messages().size();

    ClickRow(LibraryListView, c.row);
    toolkit.AnswerMessage(Answer::Yes);
    toolkit.UserClick(LibraryRemoveButton);
    toolkit.QueueOther(MainWindow);
    RunLoopThenClose();

    ExpectMessage(messagesBefore, "Wirklich löschen?",
                  "Wollen sie die Prozedur \"" + c.library[static_cast<std::size_t>(c.row)] +
                      "\" wirklich löschen?",
                  Buttons::YesNoDefaultNo);
    EXPECT_EQ(NamesOf(session.LibraryProcedures), c.remaining);
    EXPECT_EQ(SelectedRows(LibraryListView), c.selected);
    EXPECT_EQ(toolkit.FocusedControl(), LibraryListView);
    EXPECT_EQ(IsEnabled(LibraryRemoveButton), !c.selected.empty());
    EXPECT_EQ(IsEnabled(ToSourceButton), !c.selected.empty());
  }
}

TEST_F(EventLoopTest, AnsweringNoKeepsTheLibraryRecord) {
  ShowStandardSession();
  ClickRow(LibraryListView, 0);
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(LibraryRemoveButton);
  RunLoopThenClose();

  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Gamma", "Delta"}));
  EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{0});
}

// ---- Removing from the source ----------------------------------------------

TEST_F(EventLoopTest, RemovingASourceRecordAsksTwiceAndNoLeavesTheText) {
  ShowStandardSession();
  ClickRow(SourceListView, 0);
  toolkit.AnswerMessage(Answer::Yes);
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(SourceRemoveButton);
  RunLoopThenClose();

  ExpectMessage(0, "Wirklich löschen?", "Wollen sie die Prozedur \"Alpha\" wirklich löschen?",
                Buttons::YesNoDefaultNo);
  ExpectMessage(1, "In Quellcode löschen?", "Wollen sie die Prozedur auch im Quellcode löschen?",
                Buttons::YesNoDefaultNo);
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Beta"}));
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{7}));
  EXPECT_EQ(SourceText(), kSource);
  EXPECT_EQ(SelectedRows(SourceListView), std::vector<int>{0});
  EXPECT_EQ(toolkit.FocusedControl(), SourceListView);
}

TEST_F(EventLoopTest, AnsweringNoToTheFirstQuestionChangesNothing) {
  ShowStandardSession();
  ClickRow(SourceListView, 1);
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserClick(SourceRemoveButton);
  RunLoopThenClose();

  EXPECT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Beta"}));
  EXPECT_EQ(SourceText(), kSource);
}

// A procedure the scan found takes exactly its own lines: neither the empty
// line after Alpha nor the code after Beta.
TEST_F(EventLoopTest, RemovingAScannedProcedureFromTheTextTakesOnlyItsOwnLines) {
  ShowStandardSession();
  RemoveFromSourceAndText(0);
  Check([&] {
    EXPECT_EQ(SourceText(), Concat({Slice(kSource, 0, 2), Slice(kSource, 5, 9)}));
    EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{4}));
    EXPECT_EQ(toolkit.Control(SourceListView).Cell(0, 2), "4");
    EXPECT_EQ(SelectedRows(SourceListView), std::vector<int>{0});
  });
  RemoveFromSourceAndText(0);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), (Lines{"; Kopf", "Global x", "", "x = 1"}));
  EXPECT_EQ(session.SourceProcedures.Count(), 0u);
  EXPECT_EQ(SelectedRows(SourceListView), std::vector<int>{});
}

// ---- ">>" ------------------------------------------------------------------

TEST_F(EventLoopTest, CopyToSourceWithoutASourceSelectionGoesBeforeTheFirstProcedure) {
  ShowStandardSession();
  CopyLibraryRowToSource(0, -1);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), Concat({Slice(kSource, 0, 2), kGammaBlock, Slice(kSource, 2, 9)}));
  EXPECT_EQ(toolkit.Control(SourceListView).RowTexts(), (Rows{{"Gamma", "g", "3", "3"},
                                                              {"Alpha", "a", "8", "3"},
                                                              {"Beta", "(keine)", "12", "2"},
                                                              {"", "", "", ""}}));
  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Gamma", "Delta"}));
  EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{0});
  EXPECT_EQ(SelectedRows(SourceListView), std::vector<int>{});
  EXPECT_EQ(toolkit.FocusedControl(), LibraryListView);
  EXPECT_EQ(session.SourceProcedures.At(0).Code(), session.LibraryProcedures.At(0).Code());
  EXPECT_EQ(session.SourceProcedures.At(0).Description, "");
}

TEST_F(EventLoopTest, CopyToSourceGoesBeforeTheSelectedProcedure) {
  ShowStandardSession();
  CopyLibraryRowToSource(1, 1);
  RunLoopThenClose();

  const Lines deltaBlock = {"", "Procedure Delta()", "EndProcedure", ""};
  EXPECT_EQ(SourceText(), Concat({Slice(kSource, 0, 6), deltaBlock, Slice(kSource, 6, 9)}));
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Delta", "Beta"}));
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{3, 7, 11}));
  EXPECT_EQ(SelectedRows(LibraryListView), std::vector<int>{1});
}

TEST_F(EventLoopTest, CopyToSourceAtTheEndRowAppendsAfterTheLineThatFollowsTheLastProcedure) {
  ShowStandardSession();
  CopyLibraryRowToSource(0, 2);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), Concat({kSource, kGammaBlock}));
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{3, 7, 9}));
}

TEST_F(EventLoopTest, CopyToSourceAtTheEndRowStaysAboveTheEditorSettings) {
  // Beta's closing line is directly followed by the settings marker, whose
  // lines are never written: the block must not land behind it.
  const Lines settings = {"; ExecutableFormat=Console", "; EnableXP"};
  const Lines source = Concat({Slice(kSource, 0, 8), settings});
  SetSource(source);
  SetLibrary({Procedure("Gamma", "g", kGammaCode)});
  ShowMainWindow();
  CopyLibraryRowToSource(0, 2);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), Concat({Slice(kSource, 0, 8), kGammaBlock, settings}));
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{3, 7, 8}));
  EXPECT_NE(SourceFileBytes(session.SourceLines).find("Procedure Gamma(g)"), std::string::npos);
}

TEST_F(EventLoopTest, CopyToSourceBehindAProcedureThatRunsIntoTheSettingsIsRefused) {
  // "EndProcedure ; Ende" does not close: Open runs to the end of the file,
  // so the end row has no place that is both written and outside Open.
  const Lines source = {"Procedure Open()", "EndProcedure ; Ende", "; IDE Options = PureBasic 6.00",
                        "; ExecutableFormat=Console"};
  SetSource(source);
  SetLibrary({Procedure("Gamma", "g", kGammaCode)});
  ShowMainWindow();
  toolkit.AnswerMessage(Answer::Ok);
  CopyLibraryRowToSource(0, 1);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), source);
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Open"}));
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Fehler!");
  EXPECT_EQ(toolkit.Messages()[0].icon, Icon::Error);
  EXPECT_EQ(toolkit.Messages()[0].text,
            "Die Prozedur \"Gamma\" kann dort nicht eingefügt werden.\r\rDie Prozedur \"Open\" "
            "reicht bis in die Editor-Einstellungen am Ende des Quellcodes; eine Prozedur dahinter "
            "würde nicht gespeichert.\r\rWählen sie eine andere Stelle.");
}

TEST_F(EventLoopTest, CopyToASourceWithoutProceduresPutsTheBlockAtTheTopAtLineZero) {
  SetSource({"; nur Kommentar", "x = 1"});
  SetLibrary({Procedure("Gamma", "g", kGammaCode)});
  ShowMainWindow();
  CopyLibraryRowToSource(0, -1);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), Concat({kGammaBlock, {"; nur Kommentar", "x = 1"}}));
  EXPECT_EQ(toolkit.Control(SourceListView).RowTexts(),
            (Rows{{"Gamma", "g", "0", "3"}, {"", "", "", ""}}));
}

// Every way ">>" places a block can be undone by "In Quellcode löschen?" Yes,
// giving back the source line for line.
TEST_F(EventLoopTest, RemovingWhatCopyToSourcePutInRestoresTheSourceExactly) {
  struct Case {
    const char* name;
    Lines source;
    int sourceRow;  // where ">>" goes: -1 none selected, else the row
    int copiedRow;  // the new record's row afterwards
  };
  const Case cases[] = {
      {"before the first procedure", kSource, -1, 0},
      {"before the second procedure", kSource, 1, 1},
      {"at the end row", kSource, 2, 2},
      {"into a source without procedures", {"; nur Kommentar", "x = 1"}, -1, 0},
      {"into an empty source", {}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSource(c.source);
    SetLibrary({Procedure("Gamma", "g", kGammaCode)});
    if (!toolkit.Window(MainWindow).open) {
      ASSERT_TRUE(OpenMainWindow(ui));
    }
    RefreshListViews(ui, kBothMask);
    const Starts startsBefore = StartLinesOf(session.SourceProcedures);
    const Lines linesBefore = SourceText();

    CopyLibraryRowToSource(0, c.sourceRow);
    RemoveFromSourceAndText(c.copiedRow);
    RunLoopThenClose();

    EXPECT_EQ(SourceText(), linesBefore);
    EXPECT_EQ(StartLinesOf(session.SourceProcedures), startsBefore);
  }
}

// The second block goes behind the first one whole, so each can be taken out
// again on its own; the copy's name is made unique while both texts keep the
// name their code holds.
TEST_F(EventLoopTest, CopyingTheSameProcedureTwiceAtTheEndKeepsBothBlocksWhole) {
  ShowStandardSession();
  CopyLibraryRowToSource(0, 2);
  toolkit.AnswerMessage(Answer::Yes);  // "Trotzdem einfügen?"
  CopyLibraryRowToSource(0, 3);
  Check([&] {
    EXPECT_EQ(SourceText(), Concat({kSource, kGammaBlock, kGammaBlock}));
    EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Beta", "Gamma", "Gamma_1"}));
    EXPECT_EQ(session.SourceProcedures.At(3).Code(), session.SourceProcedures.At(2).Code());
  });
  RemoveFromSourceAndText(2);
  Check([&] { EXPECT_EQ(SourceText(), Concat({kSource, kGammaBlock})); });
  RemoveFromSourceAndText(2);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), kSource);
  EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Beta"}));
}

// A procedure that ">>" appended shows the line above its block, which is the
// closing empty line of the block appended before it; a block put before it
// goes before its own block, never into the one above.
TEST_F(EventLoopTest, ABlockPutBeforeAnAppendedProcedureStaysOutOfTheBlockAbove) {
  const Lines deltaBlock = {"", "Procedure Delta()", "EndProcedure", ""};
  ShowStandardSession();
  CopyLibraryRowToSource(0, 2);        // Gamma at the end
  CopyLibraryRowToSource(1, 3);        // Delta behind it
  toolkit.AnswerMessage(Answer::Yes);  // "Trotzdem einfügen?"
  CopyLibraryRowToSource(0, 3);        // Gamma again, before Delta
  Check([&] {
    EXPECT_EQ(SourceText(), Concat({kSource, kGammaBlock, kGammaBlock, deltaBlock}));
    EXPECT_EQ(NamesOf(session.SourceProcedures),
              (Names{"Alpha", "Beta", "Gamma", "Gamma_1", "Delta"}));
    EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{3, 7, 9, 14, 19}));
  });
  RemoveFromSourceAndText(2);
  Check([&] { EXPECT_EQ(SourceText(), Concat({kSource, kGammaBlock, deltaBlock})); });
  RemoveFromSourceAndText(3);
  Check([&] { EXPECT_EQ(SourceText(), Concat({kSource, kGammaBlock})); });
  RemoveFromSourceAndText(2);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), kSource);
}

TEST_F(EventLoopTest, CopyingTwiceBeforeAProcedureShiftsEveryLaterRecord) {
  ShowStandardSession();
  CopyLibraryRowToSource(0, 1);
  CopyLibraryRowToSource(1, 1);
  Check([&] {
    EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Delta", "Gamma", "Beta"}));
    EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{3, 7, 11, 16}));
  });
  RemoveFromSourceAndText(2);
  RemoveFromSourceAndText(1);
  RunLoopThenClose();

  EXPECT_EQ(SourceText(), kSource);
  EXPECT_EQ(StartLinesOf(session.SourceProcedures), (Starts{3, 7}));
}

// ---- "<<" ------------------------------------------------------------------

TEST_F(EventLoopTest, CopyToLibraryPutsTheCopyBeforeTheSelectedLibraryRowOrAtTheTop) {
  struct Case {
    const char* name;
    int libraryRow;
    Names expected;
  };
  const Case cases[] = {
      {"no library row selected", -1, {"Beta", "Gamma", "Delta"}},
      {"Delta selected", 1, {"Gamma", "Beta", "Delta"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetSource(kSource);
    SetLibrary({Procedure("Gamma", "g", kGammaCode), ShortProcedure("Delta")});
    if (!toolkit.Window(MainWindow).open) {
      ASSERT_TRUE(OpenMainWindow(ui));
    }
    RefreshListViews(ui, kBothMask);

    if (c.libraryRow >= 0) ClickRow(LibraryListView, c.libraryRow);
    ClickRow(SourceListView, 1);
    toolkit.UserClick(ToLibraryButton);
    RunLoopThenClose();

    EXPECT_EQ(NamesOf(session.LibraryProcedures), c.expected);
    const auto at = static_cast<std::size_t>(c.libraryRow < 0 ? 0 : c.libraryRow);
    const ProcedureRecord& copy = session.LibraryProcedures.At(at);
    EXPECT_EQ(copy.Code(), "Procedure Beta()\rEndProcedure");
    EXPECT_EQ(copy.LineCount, 2);
    EXPECT_EQ(copy.Parameters, "(keine)");
    EXPECT_EQ(copy.StartLine, 0);
    EXPECT_EQ(copy.Description, "");
    EXPECT_EQ(SelectedRows(SourceListView), std::vector<int>{1});
    EXPECT_EQ(toolkit.FocusedControl(), SourceListView);
    EXPECT_EQ(SourceText(), kSource);
    EXPECT_EQ(NamesOf(session.SourceProcedures), (Names{"Alpha", "Beta"}));
  }
}

TEST_F(EventLoopTest, CopyToLibraryOfANameTheLibraryHoldsRenamesTheLaterRecord) {
  SetSource(kSource);
  SetLibrary({Procedure("Alpha", "a", {"Procedure Alpha(a)", "EndProcedure"}, "alt")});
  ShowMainWindow();
  ClickRow(SourceListView, 0);
  toolkit.UserClick(ToLibraryButton);
  RunLoopThenClose();

  EXPECT_EQ(NamesOf(session.LibraryProcedures), (Names{"Alpha", "Alpha_1"}));
  EXPECT_EQ(session.LibraryProcedures.At(1).Description, "alt");
  EXPECT_EQ(toolkit.Control(LibraryListView).Cell(1, 0), "Alpha_1");
}

}  // namespace
}  // namespace quill::test
