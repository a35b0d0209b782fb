// export and the round trips through the PureBasic IDE's template file.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "cli/JsonText.h"
#include "cli/TemplatesFixture.h"

namespace quill {
namespace {

using test::Outcome;
using test::ReadList;
using test::Record;
using test::RunCli;

class ExportCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { test::WriteList(work.file("lib.proc"), test::SampleLibrary()); }
  Outcome Run(const std::vector<std::string>& args) { return RunCli(work.dir(), args); }

  test::TempDir work;
};

TEST_F(ExportCommandTest, JsonIsValidUtf8WhateverTheListHolds) {
  test::WriteList(work.file("w.proc"), {Record("Gr\xFC\xDF"
                                               "e",
                                               "(keine)",
                                               "Procedure Gr\xFC\xDF"
                                               "e()\r\tDebug \"\\\"\rEndProcedure",
                                               "Zeile 1\r\nZeile 2 \x80")});
  const Outcome outcome = Run({"export", "--format", "json", "w.proc"});
  EXPECT_EQ(outcome.out,
            "{\n"
            "  \"format\": \"quillstash-procedures\",\n"
            "  \"version\": 1,\n"
            "  \"procedures\": [\n"
            "    {\"name\": \"Gr\xC3\xBC\xC3\x9F"
            "e\", \"parameters\": \"(keine)\", \"lineCount\": 3, "
            "\"code\": \"Procedure Gr\xC3\xBC\xC3\x9F"
            "e()\\n\\tDebug \\\"\\\\\\\"\\nEndProcedure\", "
            "\"description\": \"Zeile 1\\nZeile 2 \xE2\x82\xAC\"}\n"
            "  ]\n"
            "}\n");
  EXPECT_EQ(outcome.status, 0);
}

// The records are escaped in parts side by side and in rounds of some
// megabytes: they still come in list order, each as the one-record export
// lays it out.
TEST_F(ExportCommandTest, JsonOfAListMadeInPartsKeepsItsOrder) {
  std::vector<ProcedureRecord> records;
  std::string expected =
      "{\n  \"format\": \"quillstash-procedures\",\n  \"version\": 1,\n"
      "  \"procedures\": [";
  for (int i = 0; i < 400; ++i) {
    // Three records of 6 MB make more than one round.
    const std::string body =
        i % 150 == 7 ? std::string(6 << 20, 'x') : "Debug " + std::to_string(i);
    records.push_back(Record("P" + std::to_string(i), "(keine)",
                             "Procedure P" + std::to_string(i) + "()\r" + body + "\rEndProcedure",
                             i % 2 == 0 ? "" : "Zeile\r\n" + std::to_string(i)));
    const ProcedureRecord& record = records.back();
    expected += (i == 0 ? "\n    " : ",\n    ") + cli::JsonObjectLine()
                                                      .Text("name", record.Name)
                                                      .Text("parameters", record.Parameters)
                                                      .Number("lineCount", record.LineCount)
                                                      .Lines("code", record.Code())
                                                      .Lines("description", record.Description)
                                                      .Close();
  }
  expected += "\n  ]\n}\n";
  test::WriteList(work.file("many.proc"), records);
  const Outcome outcome = Run({"export", "--format", "json", "-o", "many.json", "many.proc"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_TRUE(test::ReadFileBytes(work.file("many.json")) == expected);
}

TEST_F(ExportCommandTest, IncludeFileCarriesEachDescriptionAsCommentsAbove) {
  test::WriteList(work.file("gap.proc"),
                  {Record("A", "(keine)", "Procedure A()\rEndProcedure", "Oben\r\n\r\nUnten")});
  EXPECT_EQ(Run({"export", "--format", "pb", "gap.proc"}).out,
            "; Oben\r\n;\r\n; Unten\r\nProcedure A()\r\nEndProcedure\r\n");

  const Outcome outcome = Run({"export", "--format=pb", "-o", "all.pbi", "lib.proc"});
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(
      test::ReadFileBytes(work.file("all.pbi")),
      "; Grüßt.\r\n; Zweite Zeile\r\nProcedure Greet(name.s)\r\n  Debug \"Hallo \" + name\r\n"
      "EndProcedure\r\n\r\nProcedure.l Twice(x.l)\r\n  ProcedureReturn x * 2\r\nEndProcedure\r\n");
  EXPECT_EQ(Run({"scan", "all.pbi"}).out,
            "all.pbi\t3\t3\tGreet\tname.s\nall.pbi\t7\t3\tTwice\tx.l\n");
}

TEST_F(ExportCommandTest, TemplatesNoteWhatTheIdeWouldTrim) {
  test::WriteList(work.file("indent.proc"),
                  {Record("Indented", "(keine)", "  Procedure Indented()\r  EndProcedure")});
  const Outcome outcome = Run({"export", "--format", "templates", "indent.proc"});
  EXPECT_EQ(outcome.out,
            test::InPlatformLines("TEMPLATES:1.0\n\nTemplate: Indented\n"
                                  "  Code:   Procedure Indented()\\n  EndProcedure\n"));
  EXPECT_EQ(
      outcome.err,
      "Hinweis: Die PureBasic-IDE liest die Leerzeichen am Anfang und Ende von Name, Code und "
      "Beschreibung der Prozedur \"Indented\" nicht mit.\n");
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(ExportCommandTest, AnOutputThatCannotBeWrittenIsReported) {
  std::filesystem::create_directory(work.path() / "folder");
  const Outcome outcome = Run({"export", "--format", "json", "-o", "folder", "lib.proc"});
  // The reason is the system's: a folder on POSIX, no access on Windows.
  const std::string said = "Die Datei \"folder\" kann nicht geschrieben werden.\nGrund: ";
  EXPECT_EQ(outcome.err.substr(0, said.size()), said);
  EXPECT_GT(outcome.err.size(), said.size() + 2) << outcome.err;
  EXPECT_EQ(outcome.status, 1);
}

TEST_F(ExportCommandTest, TheIdeFixtureSurvivesExportAndReimport) {
  ASSERT_EQ(Run({"import-templates", "one.proc", test::TemplatesFixturePath()}).status, 0);
  const Outcome exported = Run({"export", "--format", "templates", "-o", "t.txt", "one.proc"});
  EXPECT_EQ(exported.err, "");
  // The IDE's folders come back from the records' folder lines; the labels
  // stay in the comments, the templates are named by their procedures.
  EXPECT_EQ(
      test::ReadFileBytes(work.file("t.txt")),
      test::InPlatformLines(
          "TEMPLATES:1.0\n"
          "\n"
          "Directory: Strings\n"
          "  Template: TrimBoth\n"
          "    Comment: Trim both\\nEntfernt Leerzeichen\\nan beiden Enden\n"
          "    Code: Procedure.s TrimBoth(Text.s)\\n  ProcedureReturn Trim(Text)\\nEndProcedure\n"
          "  Directory: Paths\n"
          "    Template: JoinPath\n"
          "      Code: Procedure.s JoinPath(A.s, B.s)\\n  ProcedureReturn A + \"\\\\\" + B\\n"
          "EndProcedure\n"
          "  CloseDirectory\n"
          "  Template: Upper\n"
          "    Comment: Upper and lower\n"
          "    Code: Procedure.s Upper(s.s)\\n  ProcedureReturn UCase(s)\\nEndProcedure\n"
          "  Template: Lower\n"
          "    Comment: Upper and lower\n"
          "    Code: Procedure.s Lower(s.s)\\n  ProcedureReturn LCase(s)\\nEndProcedure\n"
          "  Template: Loop\n"
          "    Comment: Keine Prozedur\n"
          "    Code: For i = 0 To 9\\n  Debug i\\nNext\n"
          "CloseDirectory\n"
          "Template: Escapes\n"
          "  Comment: Ein \\\\n bleibt, C:\\\\Temp\n"
          "  Code: ; Kopfzeile\\nProcedure Escapes()\\n  Debug \"a\\\\nb\"\\nEndProcedure\n"));

  ASSERT_EQ(Run({"import-templates", "two.proc", "t.txt"}).status, 0);
  EXPECT_EQ(ReadList(work.file("two.proc")), ReadList(work.file("one.proc")));
}

TEST_F(ExportCommandTest, ExamplesSurviveTheRoundTripThroughTemplates) {
  std::vector<std::string> examples;
  for (const auto& entry : std::filesystem::directory_iterator(QUILLSTASH_EXAMPLES_DIR)) {
    if (entry.path().extension() == ".pb") examples.push_back(entry.path().string());
  }
  std::sort(examples.begin(), examples.end());
  ASSERT_EQ(examples.empty(), false);
  std::vector<std::string> import = {"import", "a.proc"};
  import.insert(import.end(), examples.begin(), examples.end());
  ASSERT_EQ(Run(import).status, 0);
  ASSERT_EQ(Run({"describe", "a.proc", "#1", "--text", "Sucht.\nPfad C:\\Lager\\neu"}).status, 0);
  ASSERT_EQ(Run({"describe", "a.proc", "#2", "--text", "Ein \\n, kein Umbruch"}).status, 0);

  const Outcome exported = Run({"export", "--format", "templates", "-o", "t.txt", "a.proc"});
  ASSERT_EQ(exported.status, 0);
  EXPECT_EQ(exported.err, "");
  ASSERT_EQ(Run({"import-templates", "b.proc", "t.txt"}).status, 0);

  const auto before = ReadList(work.file("a.proc"));
  const auto after = ReadList(work.file("b.proc"));
  EXPECT_EQ(after.size(), before.size());
  EXPECT_EQ(before.size() > 2, true);
  EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

TEST(ExportModulesTest, ModuleRecordsGoIntoTheirModuleWithADeclarationEach) {
  test::TempDir work;
  test::WriteList(
      work.file("mod.proc"),
      {test::Record("Stack::Push", "*s, value.i",
                    "\tProcedure Push(*s, value.i = 1)\r\t\tDebug value\r\tEndProcedure",
                    "Legt ab."),
       test::Record("Init", "(keine)", "Procedure Init()\rEndProcedure"),
       test::Record("Queue::Push_1", "x", "Procedure.s{2} Push(x,\r  y)\rEndProcedure ; Push"),
       test::Record("Stack::Pop", "(keine)",
                    "ProcedureC.i Pop() : ProcedureReturn 0 : EndProcedure")});
  const test::Outcome outcome = test::RunCli(work.dir(), {"export", "--format", "pb", "mod.proc"});
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.out,
            "Procedure Init()\r\nEndProcedure\r\n"
            "\r\n"
            "DeclareModule Stack\r\n"
            "  Declare Push(*s, value.i = 1)\r\n"
            "  DeclareC.i Pop()\r\n"
            "EndDeclareModule\r\n"
            "\r\n"
            "Module Stack\r\n"
            "; Legt ab.\r\n"
            "\tProcedure Push(*s, value.i = 1)\r\n\t\tDebug value\r\n\tEndProcedure\r\n"
            "\r\n"
            "ProcedureC.i Pop() : ProcedureReturn 0 : EndProcedure\r\n"
            "EndModule\r\n"
            "\r\n"
            "DeclareModule Queue\r\n"
            "  Declare.s{2} Push(x, y)\r\n"
            "EndDeclareModule\r\n"
            "\r\n"
            "Module Queue\r\n"
            "Procedure.s{2} Push(x,\r\n  y)\r\nEndProcedure ; Push\r\n"
            "EndModule\r\n");

  // The PureBasic reading gives the module names back.
  test::WriteFileBytes(work.file("mod.pbi"), outcome.out);
  EXPECT_EQ(test::RunCli(work.dir(), {"scan", "--syntax", "purebasic", "mod.pbi"}).out,
            "mod.pbi\t1\t2\tInit\t(keine)\n"
            "mod.pbi\t11\t3\tStack::Push\t*s, value.i = 1\n"
            "mod.pbi\t15\t1\tStack::Pop\t(keine)\n"
            "mod.pbi\t23\t3\tQueue::Push\tx, y\n");
}

}  // namespace
}  // namespace quill
