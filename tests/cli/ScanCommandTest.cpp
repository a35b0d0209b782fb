#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"

namespace quill {
namespace {

using test::Outcome;
using test::RunCli;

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

TEST(ScanCommandTest, UnclosedProcedureIsReportedWithItsFileAndKeepsTheProceduresAbove) {
  test::TempDir work;
  test::WriteFileBytes(work.file("broken.pb"),
                       "Procedure Good()\nEndProcedure\nProcedure Open(a)\n  Debug a\n"
                       "Procedure Next()\nEndProcedure\n");

  const Outcome outcome = RunCli(work.dir(), {"scan", "broken.pb"});

  EXPECT_EQ(outcome.out, "broken.pb\t1\t2\tGood\t(keine)\n");
  EXPECT_EQ(outcome.err,
            "broken.pb: Fehler!: Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen "
            "worden.\n"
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

TEST(ScanCommandTest, AFileWhoseReadFailsPartWayIsReportedAsAFailure) {
  // The kernel lets this file be opened but refuses every read of it.
  const Outcome outcome = RunCli(QUILLSTASH_EXAMPLES_DIR, {"scan", "/proc/self/mem"});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.err, "Die Datei \"/proc/self/mem\" kann nicht vollständig gelesen werden.\n");
  EXPECT_EQ(outcome.status, 1);
}

TEST(ScanCommandTest, CodeFollowsEachRowIndentedByATab) {
  test::TempDir work;
  test::WriteFileBytes(work.file("a.pb"), "; top\nProcedure A(x)\n\tDebug x\nEndProcedure\n");
  const Outcome outcome = RunCli(work.dir(), {"scan", "--code", "a.pb"});
  EXPECT_EQ(outcome.out,
            "a.pb\t2\t3\tA\tx\n"
            "\tProcedure A(x)\n"
            "\t\tDebug x\n"
            "\tEndProcedure\n");
  EXPECT_EQ(outcome.status, 0);
}

TEST(ScanCommandTest, CodeIsPrintedForEveryLineEndUpToTheStop) {
  test::TempDir work;
  using namespace std::string_literals;
  test::WriteFileBytes(work.file("mixed.pb"),
                       "Procedure A()\r  x\0EndProcedure\r\nProcedure B(y)\rz\n"
                       "Procedure C()\nEndProcedure\n"s);
  test::WriteFileBytes(work.file("open.pb"), "x\nProcedure D(d)\r\n  d = 1\r\n");

  const Outcome outcome = RunCli(work.dir(), {"scan", "--code", "mixed.pb", "open.pb"});

  EXPECT_EQ(outcome.out,
            "mixed.pb\t1\t3\tA\t(keine)\n"
            "\tProcedure A()\n"
            "\t  x\n"
            "\tEndProcedure\n"
            "open.pb\t2\t2\tD\td\n"
            "\tProcedure D(d)\n"
            "\t  d = 1\n");
  EXPECT_EQ(outcome.err,
            "mixed.pb: Fehler!: Prozedur \"B\" ist nicht mit \"EndProcedure\" abgeschlossen "
            "worden.\n"
            "\n"
            "Einlesevorgang abgebrochen.\n");
  EXPECT_EQ(outcome.status, 1);
}

TEST(ScanCommandTest, JsonNamesEachFileItsStatusAndItsProcedures) {
  test::TempDir work;
  test::WriteFileBytes(work.file("a.pb"), "Procedure \"Gr\xFC\xDF\"(t.s)\r\nEndProcedure\r\n");
  test::WriteFileBytes(work.file("broken.pb"), "Procedure Open()\nProcedure Next()\n");

  const Outcome outcome =
      RunCli(work.dir(), {"scan", "--json", "--code", "a.pb", "broken.pb", "missing.pb"});

  EXPECT_EQ(
      outcome.out,
      "{\n"
      "  \"files\": [\n"
      "    {\n"
      "      \"file\": \"a.pb\",\n"
      "      \"status\": \"ok\",\n"
      "      \"procedures\": [\n"
      "        {\"name\": \"\\\"Gr\xC3\xBC\xC3\x9F\\\"\", \"parameters\": \"t.s\", "
      "\"startLine\": 1, \"lineCount\": 2, \"code\": \"Procedure \\\"Gr\xC3\xBC\xC3\x9F\\\"(t.s)"
      "\\nEndProcedure\"}\n"
      "      ]\n"
      "    },\n"
      "    {\n"
      "      \"file\": \"broken.pb\",\n"
      "      \"status\": \"unclosed\",\n"
      "      \"procedures\": []\n"
      "    },\n"
      "    {\n"
      "      \"file\": \"missing.pb\",\n"
      "      \"status\": \"unreadable\",\n"
      "      \"procedures\": []\n"
      "    }\n"
      "  ]\n"
      "}\n");
  EXPECT_EQ(outcome.status, 1);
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
