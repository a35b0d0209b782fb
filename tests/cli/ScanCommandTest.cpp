#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

namespace quill {
namespace {

// A tree of PureBasic code as people write it: modules, macros, one-line
// procedures, tabs, comments and statements after EndProcedure.
const std::string kTree =
    (std::filesystem::path(__FILE__).parent_path() / "data" / "purebasic-tree").string() + "/";
const std::vector<std::string> kTreeFiles = {"containers.pbi", "helpers.pb", "gui/window.pb",
                                             "net/http.pbi"};

std::size_t LineCount(const std::string& text) {
  return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(ScanCommandTest, ThePureBasicReadingReadsEveryProcedureOfTheTree) {
  std::vector<std::string> args = {"scan", "--syntax", "purebasic"};
  args.insert(args.end(), kTreeFiles.begin(), kTreeFiles.end());
  const test::Outcome pureBasic = test::RunCli(kTree, args);
  EXPECT_EQ(pureBasic.err, "");
  EXPECT_EQ(pureBasic.status, 0);
  EXPECT_EQ(LineCount(pureBasic.out), 18u);
  for (const std::string row : {"containers.pbi\t23\t3\tStack::Push\t*s.Stack, value.i\n",
                                "containers.pbi\t44\t1\tQueue::Create\t(keine)\n",
                                "helpers.pb\t42\t4\tLog2\tmessage.s, level.i = 0, file.s = "
                                "\"app.log\"\n",
                                "gui/window.pb\t12\t3\tWindowCallback\thWnd, uMsg, wParam, "
                                "lParam\n"}) {
    EXPECT_NE(pureBasic.out.find(row), std::string::npos) << row;
  }

  // The strict reading, the default, passes over most of it and stops twice.
  args.erase(args.begin() + 1, args.begin() + 3);
  const test::Outcome strict = test::RunCli(kTree, args);
  EXPECT_EQ(strict.status, 1);
  EXPECT_EQ(LineCount(strict.out), 3u);
  EXPECT_EQ(test::RunCli(kTree, {"scan", "--syntax", "STRICT", "helpers.pb"}).out,
            test::RunCli(kTree, {"scan", "helpers.pb"}).out);
}

TEST(ScanCommandTest, AnUnknownReadingIsAUsageError) {
  const test::Outcome outcome = test::RunCli(kTree, {"scan", "--syntax", "loose", "helpers.pb"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.err.substr(0, 41), "--syntax verlangt strict oder purebasic.\n");
  EXPECT_EQ(outcome.out, "");
}

}  // namespace
}  // namespace quill
