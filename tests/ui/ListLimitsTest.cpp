// Actions that would take the library past what its file can hold are refused
// before they change anything, so that the save at exit never has to refuse
// the whole session's work.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestSupport.h"
#include "ui/UiTestFixture.h"

namespace quill {
namespace {

using test::ProcedureFileBytes;
using test::ShortProcedure;
using test::WriteFileBytes;

// The most records a list file can hold; the refusal texts below name the same number. A list of
// exactly this size is still accepted.
constexpr std::size_t kFullList = 32767;

class ListLimitsTest : public test::UiTest {
 protected:
  // A library of `count` records with distinct names.
  void SetLibraryOf(std::size_t count) {
    std::vector<ProcedureRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
      records.push_back(ShortProcedure("P" + std::to_string(i)));
    SetLibrary(std::move(records));
  }

  // Copies the records, so a snapshot taken before the action cannot change with the library.
  std::vector<ProcedureRecord> LibraryNow() const {
    return {session.LibraryProcedures.begin(), session.LibraryProcedures.end()};
  }

  // Expects exactly one message in the whole test, so an action that refuses twice fails as well.
  // The ASSERT also keeps the index 0 below it valid.
  void ExpectRefusal(const std::string& text) {
    ASSERT_EQ(toolkit.Messages().size(), 1u);
    EXPECT_EQ(toolkit.Messages()[0].title, "Fehler!");
    EXPECT_EQ(toolkit.Messages()[0].icon, Icon::Error);
    EXPECT_EQ(toolkit.Messages()[0].text, text);
  }
};

// 32767 records plus Neu would make 32768, so the copy is refused. None of the generated names P0
// to P32766 equals Neu, so no record of that name is there beforehand.
TEST_F(ListLimitsTest, CopyToLibraryIntoAFullListIsRefused) {
  SetSource({"Procedure Neu()", "EndProcedure"});
  SetLibraryOf(kFullList);
  ShowMainWindow();
  const std::vector<ProcedureRecord> before = LibraryNow();
  toolkit.AnswerMessage(Answer::Ok);
  ClickRow(SourceListView, 0);
  toolkit.UserClick(ToLibraryButton);
  RunLoopThenClose();

  EXPECT_EQ(LibraryNow(), before);
  ExpectRefusal(
      "Die Prozedur \"Neu\" kann nicht in die Prozeduren-Liste übernommen werden.\r\rDie "
      "Prozeduren-Liste hätte dann 32768 Prozeduren; eine Prozeduren-Liste kann höchstens 32767 "
      "aufnehmen.");
}

TEST_F(ListLimitsTest, CopyToLibraryOfANameTheFileCannotHoldIsRefused) {
  // A library of one record is far from the count limit, so only the length of the name can cause
  // the refusal. 32768 bytes is the shortest length that the message names as too long.
  const std::string longName(32768, 'N');
  SetSource({"Procedure " + longName + "()", "EndProcedure"});
  SetLibraryOf(1);
  ShowMainWindow();
  toolkit.AnswerMessage(Answer::Ok);
  ClickRow(SourceListView, 0);
  toolkit.UserClick(ToLibraryButton);
  RunLoopThenClose();

  EXPECT_EQ(session.LibraryProcedures.Count(), 1u);
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_NE(toolkit.Messages()[0].text.find("ist 32768 Bytes oder länger."), std::string::npos);
}

// 32766 records leave room for A but not for B as well: 32766 + 2 = 32768. The merge is refused as
// a whole, so A is not added either, and the path stays in the field.
TEST_F(ListLimitsTest, AMergePastTheLimitLeavesTheLibraryAndTheFieldAsTheyWere) {
  SetSource({"; Kopf"});
  SetLibraryOf(kFullList - 1);
  ShowMainWindow();
  const std::string other = dir.file("other.proc");
  WriteFileBytes(other, ProcedureFileBytes({ShortProcedure("A"), ShortProcedure("B")}));
  session.MergeFileText = other;
  const std::vector<ProcedureRecord> before = LibraryNow();
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(MergeButton);
  RunLoopThenClose();

  EXPECT_EQ(LibraryNow(), before);
  EXPECT_EQ(session.MergeFileText, other);
  ExpectRefusal("Die Datei \"" + other +
                "\" kann nicht gemischt werden.\r\rDie Prozeduren-Liste hätte dann 32768 "
                "Prozeduren; eine Prozeduren-Liste kann höchstens 32767 aufnehmen.\r\rDie "
                "Prozeduren-Liste bleibt unverändert.");
}

// The same sum as for the merge, with both procedures from one source file. Nothing is added at
// all, unlike an import that meets an unclosed procedure, which keeps what it read before.
TEST_F(ListLimitsTest, AnImportPastTheLimitAddsNothing) {
  SetSource({"; Kopf"});
  SetLibraryOf(kFullList - 1);
  ShowMainWindow();
  const std::string file = dir.file("more.pb");
  WriteFileBytes(file, "Procedure A()\nEndProcedure\nProcedure B()\nEndProcedure\n");
  session.ImportFilesText = file;
  const std::vector<ProcedureRecord> before = LibraryNow();
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserClick(ImportButton);
  RunLoopThenClose();

  EXPECT_EQ(LibraryNow(), before);
  ExpectRefusal(
      "Die Quellcodes können nicht importiert werden.\r\rDie Prozeduren-Liste hätte dann 32768 "
      "Prozeduren; eine Prozeduren-Liste kann höchstens 32767 aufnehmen.\r\rDie Prozeduren-Liste "
      "bleibt unverändert.");
}

// 32765 + 2 = 32767, which is the limit itself, so the merge goes through. No answer is scripted
// because no message box may appear.
TEST_F(ListLimitsTest, UpToTheLimitEverythingIsTaken) {
  SetSource({"; Kopf"});
  SetLibraryOf(kFullList - 2);
  ShowMainWindow();
  const std::string other = dir.file("other.proc");
  WriteFileBytes(other, ProcedureFileBytes({ShortProcedure("A"), ShortProcedure("B")}));
  session.MergeFileText = other;
  toolkit.UserClick(MergeButton);
  RunLoopThenClose();

  EXPECT_EQ(session.LibraryProcedures.Count(), kFullList);
  EXPECT_EQ(toolkit.Messages().size(), 0u);
}

}  // namespace
}  // namespace quill
