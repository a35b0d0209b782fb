// list, show and search: reading a list as the program shows it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

using test::Outcome;
using test::Record;
using test::RunCli;

class ViewCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteList(work.file("lib.proc"), test::SampleLibrary()); }
  Outcome Run(const std::vector<std::string>& args) { return RunCli(work.dir(), args); }

  test::TempDir work;
};

TEST_F(ViewCommandsTest, ListShowsOneRowPerRecordAsTheLibraryViewDoes) {
  const Outcome outcome = Run({"list", "lib.proc"});
  EXPECT_EQ(outcome.out,
            "1\tGreet\tname.s\t3\tJa\n"
            "2\tTwice\tx.l\t3\tNein\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(ViewCommandsTest, ListJson) {
  const Outcome outcome = Run({"list", "--json", "lib.proc"});
  EXPECT_EQ(outcome.out,
            "{\n"
            "  \"procedures\": [\n"
            "    {\"index\": 1, \"name\": \"Greet\", \"parameters\": \"name.s\", \"lineCount\": 3, "
            "\"hasDescription\": true},\n"
            "    {\"index\": 2, \"name\": \"Twice\", \"parameters\": \"x.l\", \"lineCount\": 3, "
            "\"hasDescription\": false}\n"
            "  ]\n"
            "}\n");
  EXPECT_EQ(outcome.status, 0);

  test::WriteList(work.file("empty.proc"), {});
  EXPECT_EQ(Run({"list", "--json", "empty.proc"}).out, "{\n  \"procedures\": []\n}\n");
  EXPECT_EQ(Run({"list", "empty.proc"}).out, "");
}

TEST_F(ViewCommandsTest, DuplicateNamesAreShownResolvedWithoutRewritingTheFile) {
  const std::string code = "Procedure Init()\rEndProcedure";
  test::WriteList(work.file("dup.proc"),
                  {Record("Init", "(keine)", code), Record("Init", "(keine)", code)});
  const std::string before = test::ReadFileBytes(work.file("dup.proc"));

  EXPECT_EQ(Run({"list", "dup.proc"}).out,
            "1\tInit\t(keine)\t2\tNein\n2\tInit_1\t(keine)\t2\tNein\n");
  EXPECT_EQ(Run({"show", "--code", "dup.proc", "Init_1"}).out,
            test::InPlatformLines("Procedure Init()\nEndProcedure\n"));
  EXPECT_EQ(test::ReadFileBytes(work.file("dup.proc")), before);
}

TEST_F(ViewCommandsTest, ShowPrintsCodeThenDescriptionWithTheLinesOfThePlatform) {
  struct Row {
    std::vector<std::string> args;
    std::string out;
  };
  const std::string code = "Procedure Greet(name.s)\n  Debug \"Hallo \" + name\nEndProcedure\n";
  const std::string description = "Grüßt.\nZweite Zeile\n";
  const std::vector<Row> rows = {
      {{"show", "lib.proc", "Greet"}, code + "\n" + description},
      {{"show", "lib.proc", "#1", "--code"}, code},
      {{"show", "lib.proc", "#1", "--description"}, description},
      {{"show", "lib.proc", "#1", "--code", "--description"}, code + "\n" + description},
      {{"show", "lib.proc", "Twice"},
       "Procedure.l Twice(x.l)\n  ProcedureReturn x * 2\nEndProcedure\n"},
      {{"show", "lib.proc", "#2", "--description"}, ""},
  };
  for (const Row& row : rows) {
    const Outcome outcome = Run(row.args);
    EXPECT_EQ(outcome.out, test::InPlatformLines(row.out)) << row.args[2];
    EXPECT_EQ(outcome.status, 0) << row.args[2];
  }
}

TEST_F(ViewCommandsTest, SelectingARecordThatIsNotThere) {
  const std::string code = "Procedure F()\rEndProcedure";
  // One pass of the name resolution leaves Foo_2 twice.
  test::WriteList(work.file("twice.proc"),
                  {Record("Foo_2", "(keine)", code), Record("Foo_1", "(keine)", code),
                   Record("Foo_1", "(keine)", code)});
  test::WriteList(work.file("modules.proc"),
                  {Record("Stack::Push", "(keine)", code), Record("Queue::Push", "(keine)", code)});
  struct Row {
    std::vector<std::string> args;
    int status;
    std::string err;
  };
  const std::vector<Row> rows = {
      {{"show", "lib.proc", "Nope"}, 1, "Die Prozedur \"Nope\" ist nicht in der Liste.\n"},
      {{"show", "lib.proc", "Gree"}, 1, "Die Prozedur \"Gree\" ist nicht in der Liste.\n"},
      {{"show", "lib.proc", "#3"}, 1, "Die Liste hat keine Prozedur Nummer 3 (sie hat 2).\n"},
      {{"show", "lib.proc", "#0"}, 1, "Die Liste hat keine Prozedur Nummer 0 (sie hat 2).\n"},
      {{"show", "lib.proc", "#99999999999999999999999"},
       1,
       "Die Liste hat keine Prozedur Nummer 99999999999999999999999 (sie hat 2).\n"},
      {{"show", "lib.proc", "#x"}, 2, "\"#x\" ist keine Nummer einer Prozedur.\n\nAufruf:"},
      {{"show", "lib.proc", "#"}, 2, "\"#\" ist keine Nummer einer Prozedur.\n\nAufruf:"},
      {{"show", "twice.proc", "Foo_2"},
       1,
       "Der Name \"Foo_2\" steht mehrfach in der Liste (Nummern 1, 3); bitte die Nummer "
       "angeben.\n"},
      {{"show", "modules.proc", "push"},
       1,
       "Der Name \"push\" passt auf mehrere Prozeduren der Liste: \"Stack::Push\" (Nummer 1), "
       "\"Queue::Push\" (Nummer 2); bitte den ganzen Namen oder die Nummer angeben.\n"},
  };
  for (const Row& row : rows) {
    const Outcome outcome = Run(row.args);
    EXPECT_EQ(outcome.status, row.status) << row.args[2];
    EXPECT_EQ(outcome.err.substr(0, row.err.size()), row.err) << row.args[2];
    EXPECT_EQ(outcome.out, "") << row.args[2];
  }
}

TEST_F(ViewCommandsTest, SearchLooksIntoTheChosenFields) {
  // Written on Windows: the description is Windows-1252.
  test::WriteList(
      work.file("mixed.proc"),
      {Record("Greet", "name.s", "Procedure Greet(name.s)\rEndProcedure", "Gr\xFC\xDFt die Welt"),
       Record("Count", "(keine)", "Procedure Count()\r  ; greet nobody\rEndProcedure"),
       Record("GREETING",
              "\xC3\x9C"
              "ber.s",
              "Procedure GREETING(Über.s)\rEndProcedure")});
  struct Row {
    std::vector<std::string> args;
    std::string indices;
  };
  const std::vector<Row> rows = {
      // The search window's rules: every word, letters in any case, hits in
      // the name before those in the code.
      {{"Greet"}, "1,3,2"},
      {{"-i", "greet"}, "1,3,2"},
      {{"--in", "name", "greet"}, "1,3"},
      {{"--in", "code", "greet"}, "1,2,3"},
      {{"nobody greet"}, "2"},
      {{"--in", "description,parameters", "GRÜSST"}, ""},
      {{"--in", "description", "GRÜßT"}, "1"},
      {{"--in", "parameters", "über"}, "3"},
      // One piece, letter case as given unless -i.
      {{"--exact", "Greet"}, "1"},
      {{"--exact", "-i", "greet"}, "1,3,2"},
      {{"--exact", "-i", "--in", "name", "greet"}, "1,3"},
      {{"--exact", "--in", "code", "greet"}, "2"},
      {{"--exact", "nobody greet"}, ""},
      {{"--exact", "greet nobody"}, "2"},
      {{"--exact", "--in", "description", "Grüßt"}, "1"},
      {{"--exact", "-i", "--in", "description", "GRÜßT"}, "1"},
      {{"--exact", "--in", "parameters", "über"}, ""},
      {{"--exact", "-i", "--in", "parameters", "über"}, "3"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> args = {"search"};
    args.insert(args.end(), row.args.begin(), row.args.end() - 1);
    args.push_back("mixed.proc");
    args.push_back(row.args.back());
    const Outcome outcome = Run(args);

    std::string indices;
    for (std::size_t at = 0; at < outcome.out.size(); at = outcome.out.find('\n', at) + 1) {
      if (!indices.empty()) indices += ',';
      indices += outcome.out.substr(at, outcome.out.find('\t', at) - at);
    }
    EXPECT_EQ(indices, row.indices) << row.args.back();
    EXPECT_EQ(outcome.status, row.indices.empty() ? 1 : 0) << row.args.back();
    if (row.indices.empty()) {
      EXPECT_EQ(outcome.err, "Keine Prozedur enthält \"" + row.args.back() + "\".\n");
    }
  }
}

TEST_F(ViewCommandsTest, SearchRowsAreThoseOfList) {
  const Outcome outcome = Run({"search", "lib.proc", "ProcedureReturn"});
  EXPECT_EQ(outcome.out, "2\tTwice\tx.l\t3\tNein\n");
  const Outcome json = Run({"search", "--json", "lib.proc", "nothing like it"});
  EXPECT_EQ(json.out, "{\n  \"procedures\": []\n}\n");
  EXPECT_EQ(json.status, 1);
}

}  // namespace
}  // namespace quill
