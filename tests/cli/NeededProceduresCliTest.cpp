// insert and add with the procedures that the one they move calls.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

using test::Outcome;
using test::Record;
using test::RunCli;

using Names = std::vector<std::string>;

class NeededProceduresCliTest : public ::testing::Test {
 protected:
  test::TempDir work;
};

TEST_F(NeededProceduresCliTest, InsertNamesOrBringsTheCalledProcedures) {
  // A calls B and C, B calls C; OpenWindow is PureBasic's own.
  test::WriteList(
      work.file("lib.proc"),
      {Record("A", "(keine)", "Procedure A()\r  B() : OpenWindow(0) : C()\rEndProcedure"),
       Record("B", "(keine)", "Procedure B()\r  C()\rEndProcedure"),
       Record("C", "(keine)", "Procedure C()\rEndProcedure")});
  const std::string blockA = "\nProcedure A()\n  B() : OpenWindow(0) : C()\nEndProcedure\n\n";
  const std::string blockB = "\nProcedure B()\n  C()\nEndProcedure\n\n";
  const std::string blockC = "\nProcedure C()\nEndProcedure\n\n";
  struct Row {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    std::string result;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"without --with-needed: A alone, the others named",
       "x = 1\n",
       {},
       "x = 1\n" + blockA,
       "Die Prozedur \"A\" ruft auch B, C auf, die in der Datei \"s.pb\" fehlen; --with-needed "
       "fügt sie mit ein.\n"},
      {"--with-needed: the called ones first",
       "x = 1\n",
       {"--with-needed"},
       "x = 1\n" + blockC + blockB + blockA,
       ""},
      {"--with-needed at a line",
       "x = 1\n",
       {"--with-needed", "--line", "1"},
       blockC + blockB + blockA + "x = 1\n",
       ""},
      {"what the source defines (in any case) stays out",
       "Procedure c()\nEndProcedure\n",
       {"--with-needed"},
       "Procedure c()\nEndProcedure\n" + blockB + blockA,
       ""},
  };
  for (const Row& row : rows) {
    test::WriteFileBytes(work.file("s.pb"), row.source);
    std::vector<std::string> args = {"insert", "lib.proc", "A", "s.pb"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const Outcome outcome = RunCli(work.dir(), args);
    EXPECT_EQ(outcome.status, 0) << row.name;
    EXPECT_EQ(outcome.err, row.err) << row.name;
    EXPECT_EQ(test::ReadFileBytes(work.file("s.pb")), row.result) << row.name;
  }
}

TEST_F(NeededProceduresCliTest, AddNamesOrStoresTheCalledProcedures) {
  test::WriteFileBytes(work.file("t.pb"),
                       "Procedure Main()\n  Helper()\nEndProcedure\n"
                       "Procedure Helper()\n  Deep() : Helper()\nEndProcedure\n"
                       "Procedure Deep()\n  Main()\nEndProcedure\n");
  struct Row {
    const char* name;
    std::vector<ProcedureRecord> list;
    std::vector<std::string> options;
    Names stored;
    std::string err;
  };
  const ProcedureRecord deep = Record("Deep", "(keine)", "Procedure Deep()\rEndProcedure");
  const std::vector<Row> rows = {
      {"without --with-needed: Main alone, the others named",
       {},
       {},
       {"Main"},
       "Die Prozedur \"Main\" ruft auch Helper, Deep auf, die in der Liste \"lib.proc\" fehlen; "
       "--with-needed speichert sie mit.\n"},
      {"--with-needed: called ones first, the circle ends at Main",
       {},
       {"--with-needed"},
       {"Deep", "Helper", "Main"},
       ""},
      {"what the list holds stays out", {deep}, {"--with-needed"}, {"Deep", "Helper", "Main"}, ""},
  };
  for (const Row& row : rows) {
    test::WriteList(work.file("lib.proc"), row.list);
    std::vector<std::string> args = {"add", "--at", "2", "lib.proc", "t.pb"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const Outcome outcome = RunCli(work.dir(), args);
    EXPECT_EQ(outcome.status, 0) << row.name;
    EXPECT_EQ(outcome.err, row.err) << row.name;
    EXPECT_EQ(test::NamesOf(test::ReadList(work.file("lib.proc"))), row.stored) << row.name;
  }
}

}  // namespace
}  // namespace quill
