#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

#include "support/TestSupport.h"

namespace quill {
namespace {

struct Outcome {
  std::string out;
  std::string err;
  int status = -1;
};

std::string Quoted(const std::string& word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

// Runs quillstash-cli with `args` from the folder `workingDir`, as a shell user
// would, and collects both streams and the exit status.
Outcome RunCli(const std::string& workingDir, const std::vector<std::string>& args) {
  test::TempDir scratch;
  const std::string errFile = scratch.file("stderr");
  std::string command = "cd " + Quoted(workingDir) + " && " + Quoted(QUILLSTASH_CLI_PATH);
  for (const auto& arg : args) command += " " + Quoted(arg);
  command += " 2>" + Quoted(errFile);

  Outcome outcome;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return outcome;
  }
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    outcome.out.append(buffer, got);
  }
  const int raw = ::pclose(pipe);
  outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  outcome.err = test::ReadFileBytes(errFile);
  return outcome;
}

// The example's procedures, each line after the file column.
const std::vector<std::string> kExampleRows = {
    "24\t8\tFindArticle\tNumber.l",
    "33\t8\tAddArticle\tNumber.l, Name.s, Quantity.l, MinimumQuantity.l, Price.d",
    "43\t11\tParseLine\tLine.s",
    "55\t15\tLoadInventory\tFileName.s",
    "71\t8\tStockValue\t(keine)",
    "80\t4\tFormatArticle\t*Item.Article",
    "86\t8\tNeedsReorder\tNumber.l",
    "95\t13\tPrintReorderList\t(keine)",
};

std::string ExampleListing(const std::string& file) {
  std::string listing;
  for (const auto& row : kExampleRows) listing += file + "\t" + row + "\n";
  return listing;
}

TEST(ScanCommandTest, ListsEveryProcedureOfTheExample) {
  const Outcome outcome = RunCli(QUILLSTASH_EXAMPLES_DIR, {"scan", "Inventory.pb"});
  EXPECT_EQ(outcome.out, ExampleListing("Inventory.pb"));
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

TEST(ScanCommandTest, PrintsTheFileAsGivenAndScansFilesInOrder) {
  test::TempDir work;
  test::WriteFileBytes(work.file("one.pb"), "Procedure.s Hello(name.s)\r\nEndProcedure\r\n");
  const std::string absolute = std::string(QUILLSTASH_EXAMPLES_DIR) + "/Inventory.pb";

  const Outcome outcome = RunCli(work.dir(), {"scan", "one.pb", absolute, "./one.pb"});

  EXPECT_EQ(outcome.out, "one.pb\t1\t2\tHello\tname.s\n" + ExampleListing(absolute) +
                             "./one.pb\t1\t2\tHello\tname.s\n");
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
}

TEST(ScanCommandTest, UnclosedProcedureReportsTheErrorAndKeepsTheProceduresAbove) {
  test::TempDir work;
  test::WriteFileBytes(work.file("broken.pb"),
                       "Procedure Good()\nEndProcedure\nProcedure Open(a)\n  Debug a\n"
                       "Procedure Next()\nEndProcedure\n");

  const Outcome outcome = RunCli(work.dir(), {"scan", "broken.pb"});

  EXPECT_EQ(outcome.out, "broken.pb\t1\t2\tGood\t(keine)\n");
  EXPECT_EQ(outcome.err,
            "Fehler!: Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen worden.\n"
            "\n"
            "Einlesevorgang abgebrochen.\n");
  EXPECT_EQ(outcome.status, 1);
}

TEST(ScanCommandTest, MissingFileIsReportedAndTheOthersAreStillScanned) {
  const Outcome outcome =
      RunCli(QUILLSTASH_EXAMPLES_DIR, {"scan", "missing.pb", "Inventory.pb", "."});
  EXPECT_EQ(outcome.out, ExampleListing("Inventory.pb"));
  EXPECT_EQ(outcome.err,
            "Die Datei \"missing.pb\" kann nicht geöffnet werden.\n"
            "Die Datei \".\" kann nicht geöffnet werden.\n");
  EXPECT_EQ(outcome.status, 1);
}

TEST(ScanCommandTest, UsageErrorsAndHelp) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    int status;
    bool usageOnStdout;
    std::string errStart;
  };
  const std::vector<Row> rows = {
      {"no arguments", {}, 2, false, "Aufruf: quillstash-cli BEFEHL"},
      {"scan without files", {"scan"}, 2, false, "Keine Datei angegeben.\n\nAufruf:"},
      {"unknown command", {"list", "x.pb"}, 2, false, "Unbekannter Befehl \"list\".\n\nAufruf:"},
      {"unknown option", {"scan", "-x", "a.pb"}, 2, false, "Unbekannte Option \"-x\".\n\nAufruf:"},
      {"help", {"--help"}, 0, true, ""},
      {"help of scan", {"scan", "--help"}, 0, true, ""},
  };
  for (const Row& row : rows) {
    const Outcome outcome = RunCli(QUILLSTASH_EXAMPLES_DIR, row.args);
    EXPECT_EQ(outcome.status, row.status) << row.name;
    EXPECT_EQ(outcome.err.substr(0, row.errStart.size()), row.errStart) << row.name;
    const std::string& usage = row.usageOnStdout ? outcome.out : outcome.err;
    const std::string& silent = row.usageOnStdout ? outcome.err : outcome.out;
    EXPECT_NE(usage.find("  scan DATEI...\n"), std::string::npos) << row.name;
    EXPECT_EQ(silent, "") << row.name;
  }
}

TEST(ScanCommandTest, DoubleDashLetsAFileNameBeginWithADash) {
  test::TempDir work;
  test::WriteFileBytes(work.file("-odd.pb"), "Procedure X()\nEndProcedure");
  const Outcome outcome = RunCli(work.dir(), {"scan", "--", "-odd.pb"});
  EXPECT_EQ(outcome.out, "-odd.pb\t1\t2\tX\t(keine)\n");
  EXPECT_EQ(outcome.status, 0);
}

}  // namespace
}  // namespace quill
