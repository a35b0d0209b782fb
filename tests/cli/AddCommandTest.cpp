// add: the procedure under the PureBasic IDE's cursor, or every procedure of
// a source, into a list.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "cli/IdeFixture.h"

namespace quill {
namespace {

using test::NamesOf;
using test::Outcome;
using test::ReadList;
using test::Record;

using Names = std::vector<std::string>;

// Code lines are joined by a bare \r with none after the last, and the Description stays empty
// until a test sets it.
const ProcedureRecord kFindArticle =
    Record("FindArticle", "Number.l",
           "Procedure.l FindArticle(Number.l)\r  ProcedureReturn -1\rEndProcedure");
// An empty parameter list is expected as the text "(keine)", not as an empty string.
const ProcedureRecord kCount =
    Record("Count", "(keine)", "Procedure Count()\r  Debug \"Größe\"\rEndProcedure");

class AddCommandTest : public ::testing::Test {
 protected:
  // Each test gets a fresh fixture and directory, so a list exists only if that test has written
  // it.
  void SetUp() override { test::WriteFileBytes(work.file("t.pb"), test::IdeTempFile()); }
  Outcome Run(const std::vector<std::string>& args) { return test::RunCli(work.dir(), args); }

  test::TempDir work;
};

TEST_F(AddCommandTest, StoresTheProcedureHoldingTheLineAsTheCopyToTheLibraryDoes) {
  struct Row {
    std::vector<std::string> args;
    ProcedureRecord stored;
  };
  // The copies differ from the plain records only in Description, whose lines are joined by \r\n,
  // unlike those of the code.
  ProcedureRecord described = kFindArticle;
  described.Description = "Sucht einen Artikel.\r\nGibt -1 zurück, wenn keiner passt.";
  ProcedureRecord countDescribed = kCount;
  countDescribed.Description = "Zählt.";
  const std::vector<Row> rows = {
      {{"add", "new.proc", "t.pb", "--at", "7x3"}, kFindArticle},
      {{"add", "new.proc", "t.pb", "--at", "6", "--description-from-comments"}, described},
      {{"add", "--at=13", "--description-from-comments", "new.proc", "t.pb"}, countDescribed},
  };
  for (const Row& row : rows) {
    // add appends to an existing list, so a list left by the previous row would make the
    // single-record comparison fail. On the first pass there is no file, and remove just returns
    // false.
    std::filesystem::remove(work.path() / "new.proc");
    const Outcome outcome = Run(row.args);
    EXPECT_EQ(outcome.err, "") << row.args[4];
    EXPECT_EQ(outcome.status, 0) << row.args[4];
    EXPECT_EQ(ReadList(work.file("new.proc")), std::vector<ProcedureRecord>{row.stored})
        << row.args[4];
  }
  // The source is only read: its bytes are the same after all three runs.
  EXPECT_EQ(test::ReadFileBytes(work.file("t.pb")), test::IdeTempFile());
}

TEST_F(AddCommandTest, AllStoresEveryProcedureAfterTheListAndMakesNamesUnique) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  // Puts Count into the list first, so that the --all run meets a name already taken.
  ASSERT_EQ(Run({"add", "--at", "12", "lib.proc", "t.pb"}).status, 0);

  const Outcome outcome = Run({"add", "--all", "lib.proc", "t.pb"});

  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  const auto records = ReadList(work.file("lib.proc"));
  // New records follow the old ones in source order. The second Count becomes Count_1, and the
  // earlier one keeps its name.
  EXPECT_EQ(NamesOf(records), (Names{"Greet", "Twice", "Count", "FindArticle", "Count_1"}));
  // A record already in the list keeps its umlauts and line break when the list is rewritten.
  EXPECT_EQ(records.at(0).Description, "Grüßt.\r\nZweite Zeile");
}

TEST_F(AddCommandTest, ALineOutsideAnyProcedureIsRefusedAndTheListKept) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  const std::string before = test::ReadFileBytes(work.file("lib.proc"));
  test::WriteFileBytes(work.file("none.pb"), "Debug 1\n");
  struct Row {
    std::vector<std::string> args;
    std::string err;
  };
  const std::vector<Row> rows = {
      {{"--at", "3", "t.pb"}, "Zeile 3 der Datei \"t.pb\" liegt in keiner Prozedur.\n"},
      {{"--at", "5", "t.pb"}, "Zeile 5 der Datei \"t.pb\" liegt in keiner Prozedur.\n"},
      {{"--at", "17", "t.pb"}, "Zeile 17 der Datei \"t.pb\" liegt in keiner Prozedur.\n"},
      {{"--at", "40", "t.pb"}, "Zeile 40 der Datei \"t.pb\" liegt in keiner Prozedur.\n"},
      {{"--all", "none.pb"}, "Die Datei \"none.pb\" enthält keine Prozedur.\n"},
      {{"--all", "missing.pb"}, "Die Datei \"missing.pb\" kann nicht geöffnet werden.\n"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"add", "lib.proc"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.err, row.err) << row.args[1];
    EXPECT_EQ(outcome.status, 1) << row.args[1];
  }
  // Compared once after six refusals, byte for byte, so even a rewrite with equal records but
  // different bytes would fail.
  EXPECT_EQ(test::ReadFileBytes(work.file("lib.proc")), before);
}

TEST_F(AddCommandTest, AllTakesTheProceduresAboveAnUnclosedOneAndReportsIt) {
  // Open has no EndProcedure before the next Procedure line, so reading stops there and Next is
  // not stored either.
  test::WriteFileBytes(work.file("b.pb"),
                       "Procedure Good()\nEndProcedure\nProcedure Open()\nProcedure Next()\n");
  const Outcome outcome = Run({"add", "--all", "lib.proc", "b.pb"});
  EXPECT_EQ(outcome.err,
            "b.pb: Fehler!: Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen "
            "worden.\n\nEinlesevorgang abgebrochen.\n");
  // Status 1 does not mean that nothing was written: Good is stored all the same.
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(NamesOf(ReadList(work.file("lib.proc"))), (Names{"Good"}));
}

}  // namespace
}  // namespace quill
