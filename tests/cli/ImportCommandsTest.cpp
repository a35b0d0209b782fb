// import, merge and import-templates: adding records to a list.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "cli/TemplatesFixture.h"

namespace quill {
namespace {

using test::NamesOf;
using test::Outcome;
using test::ReadList;
using test::Record;
using test::RunCli;

using Names = std::vector<std::string>;

// Runs the list-building commands end to end: a test prepares source, list or template files in a
// temporary folder, calls the command line through RunCli, and then compares exit status, messages
// and the saved list. Lists are checked by loading them again with ReadList, or byte for byte
// where a refused command must leave the file untouched. The later fixtures cover
// --skip-identical, where the outcome depends on what an earlier run or an earlier argument
// already put into the list, and an import of a real folder tree under both syntax readings.
// ProcedureText supplies the smallest closed procedure, with LF line ends and no parameters.
std::string ProcedureText(const std::string& name) {
  return "Procedure " + name + "()\nEndProcedure\n";
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own folder and
// no list left by another.
class ImportCommandsTest : public ::testing::Test {
 protected:
  Outcome Run(const std::vector<std::string>& args) { return RunCli(work.dir(), args); }
  // The parent folders are created first because writing a file does not create them; for a bare
  // name such as top.pb the parent is the work folder itself and nothing is added.
  void Source(const std::string& path, const std::string& text) {
    std::filesystem::create_directories((work.path() / path).parent_path());
    test::WriteFileBytes(work.file(path), text);
  }

  test::TempDir work;
};

// The files are written out of order (b before a) so that the expected order can only come from
// sorting. The extension .PBI counts in upper case, while notes.txt holds a valid procedure and
// must still be left out.
TEST_F(ImportCommandsTest, ImportsFilesAndWholeTreesInASortedOrderIntoANewList) {
  Source("top.pb", ProcedureText("Top"));
  Source("src/b.pb", ProcedureText("B"));
  Source("src/a.PBI", ProcedureText("A"));
  Source("src/notes.txt", ProcedureText("NotASource"));
  Source("src/sub/c.pb", ProcedureText("C"));
  Source("src/z/d.pb", ProcedureText("D"));
#ifndef _WIN32  // Wine makes no folder links
  // A link back up the tree must not be walked into.
  std::filesystem::create_directory_symlink(work.path() / "src", work.path() / "src/sub/loop");
#endif

  // The list new.proc does not exist yet; the import has to create it. The option stands between
  // the sources, so -r is accepted after a first source was named.
  const Outcome outcome = Run({"import", "new.proc", "top.pb", "-r", "src"});

  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  const auto records = ReadList(work.file("new.proc"));
  // Top comes first because its argument does; the folder then gives src/a.PBI, src/b.pb,
  // src/sub/c.pb and src/z/d.pb. Walking into the link would add further copies of these
  // procedures and break the exact match.
  EXPECT_EQ(NamesOf(records), (Names{"Top", "A", "B", "C", "D"}));
  // Stored code separates its lines with CR whatever the source used, and the line end after
  // EndProcedure is dropped. An empty parameter list is stored as the text "(keine)", not as an
  // empty string.
  EXPECT_EQ(records.at(0).Code(), "Procedure Top()\rEndProcedure");
  EXPECT_EQ(records.at(0).Parameters, "(keine)");
}

// In one.pb the procedure Open is still unclosed when Next begins. Reading of that file stops
// there, so Good, which was complete before, is kept and Next is lost, while the following sources
// are still read.
TEST_F(ImportCommandsTest, AFileThatFailsIsReportedAndTheRestIsImported) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  Source("one.pb", "Procedure Good()\nEndProcedure\nProcedure Open(a)\nProcedure Next()\n");
  Source("two.pb", ProcedureText("After"));
  std::filesystem::create_directory(work.path() / "folder");

  const Outcome outcome = Run({"import", "lib.proc", "one.pb", "missing.pb", "folder", "two.pb"});

  // The message about the folder comes first although it is the third source named, so folders are
  // sorted out before a file is read. The other two follow in argument order.
  EXPECT_EQ(outcome.err,
            "\"folder\" ist ein Ordner; mit -r werden Ordner durchsucht.\n"
            "one.pb: Fehler!: Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen "
            "worden.\n\nEinlesevorgang abgebrochen.\n"
            "Die Datei \"missing.pb\" kann nicht geöffnet werden.\n");
  // Status 1 does not mean that nothing was saved: the list below holds both the old records and
  // what could be read.
  EXPECT_EQ(outcome.status, 1);
  const auto records = ReadList(work.file("lib.proc"));
  EXPECT_EQ(NamesOf(records), (Names{"Greet", "Twice", "Good", "After"}));
  // The records already in the list must survive the load and save unchanged, including the CR LF
  // inside a description and its non-ASCII letters.
  EXPECT_EQ(records.at(0).Description, "Grüßt.\r\nZweite Zeile");
}

TEST_F(ImportCommandsTest, NamesAreMadeUniqueAsTheProgramDoesAfterLoadingAndAfterImporting) {
  const std::string code = "Procedure Init()\rEndProcedure";
  test::WriteList(work.file("lib.proc"),
                  {Record("Init", "(keine)", code), Record("Init", "(keine)", code)});
  // Both incoming names collide, since the stored pair ends up as Init and Init_1. Init therefore
  // becomes Init_2, and Init_1 becomes Init_3 rather than Init_1_1: the number is counted on from
  // the base name.
  Source("more.pb", ProcedureText("Init") + ProcedureText("Init_1"));

  EXPECT_EQ(Run({"import", "lib.proc", "more.pb"}).status, 0);

  EXPECT_EQ(NamesOf(ReadList(work.file("lib.proc"))),
            (Names{"Init", "Init_1", "Init_2", "Init_3"}));
}

TEST_F(ImportCommandsTest, MergeAppendsTheOtherListsAtTheEnd) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  test::WriteList(work.file("other.proc"),
                  {Record("Twice", "x.l", "Procedure Twice(x.l)\rEndProcedure", "Zweimal"),
                   Record("New", "(keine)", "Procedure New()\rEndProcedure")});

  // Naming other.proc twice shows that names are made unique against records added earlier in the
  // same run: the first pass gives Twice_1 and New, the second Twice_2 and New_1.
  const Outcome outcome = Run({"merge", "lib.proc", "other.proc", "other.proc"});

  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  const auto records = ReadList(work.file("lib.proc"));
  EXPECT_EQ(NamesOf(records), (Names{"Greet", "Twice", "Twice_1", "New", "Twice_2", "New_1"}));
  // Index 2 is the renamed Twice_1; it must carry the description of the merged record, not that
  // of the Twice already in the list.
  EXPECT_EQ(records.at(2).Description, "Zweimal");

  // A target that does not exist is created, and with nothing to collide with the names stay as
  // they are.
  EXPECT_EQ(Run({"merge", "copy.proc", "other.proc"}).status, 0);
  EXPECT_EQ(NamesOf(ReadList(work.file("copy.proc"))), (Names{"Twice", "New"}));
}

TEST_F(ImportCommandsTest, ImportTemplatesNamesTheRecordsAsTheCodeNamesItsProcedures) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());

  const Outcome outcome = Run({"import-templates", "lib.proc", test::TemplatesFixturePath()});

  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  auto records = ReadList(work.file("lib.proc"));
  // Two sample records plus six from the templates make 8. This has to be an ASSERT, because the
  // erase below would run past the end of a list with fewer than two records.
  ASSERT_EQ(records.size(), 8u);
  records.erase(records.begin(), records.begin() + 2);
  // The word under the IDE's cursor is the procedure's name, so that is the
  // record's; the label goes into the description, the template's folder
  // into its trailer line.
  const std::vector<ProcedureRecord> expected = {
      Record("TrimBoth", "Text.s",
             "Procedure.s TrimBoth(Text.s)\r  ProcedureReturn Trim(Text)\rEndProcedure",
             "Trim both\r\nEntfernt Leerzeichen\r\nan beiden Enden\r\nOrdner: Strings"),
      Record("JoinPath", "A.s, B.s",
             "Procedure.s JoinPath(A.s, B.s)\r  ProcedureReturn A + \"\\\" + B\rEndProcedure",
             "Ordner: Strings/Paths"),
      Record("Upper", "s.s", "Procedure.s Upper(s.s)\r  ProcedureReturn UCase(s)\rEndProcedure",
             "Upper and lower\r\nOrdner: Strings"),
      Record("Lower", "s.s", "Procedure.s Lower(s.s)\r  ProcedureReturn LCase(s)\rEndProcedure",
             "Upper and lower\r\nOrdner: Strings"),
      // No procedure: the label stays the name.
      Record("Loop", "", "For i = 0 To 9\r  Debug i\rNext", "Keine Prozedur\r\nOrdner: Strings"),
      Record("Escapes", "(keine)",
             "; Kopfzeile\rProcedure Escapes()\r  Debug \"a\\nb\"\rEndProcedure",
             "Ein \\n bleibt, C:\\Temp"),
  };
  EXPECT_EQ(records, expected);
}

// The template's code is read by the reading --syntax names, as a source is.
TEST_F(ImportCommandsTest, ImportTemplatesReadsTheCodeByTheChosenReading) {
  // The doubled backslashes put a literal backslash and n into the file, which is how a template
  // keeps several code lines on one line; only the plain \n are real line ends. The import must
  // turn the former into the CR of stored code.
  test::WriteFileBytes(work.file("module.txt"),
                       "TEMPLATES:1.0\n\nTemplate: Text helpers\n  Code: Module Text\\n"
                       "  Procedure Upper(s.s)\\n    ProcedureReturn UCase(s)\\n  EndProcedure\\n"
                       "  Procedure Lower(s.s)\\n    ProcedureReturn LCase(s)\\n  EndProcedure\\n"
                       "EndModule\n");
  struct Row {
    std::vector<std::string> syntax;
    Names names;
  };
  // Without the option the result equals that of strict, which names the procedures bare. Only the
  // purebasic reading puts the module in front, as in Text::Upper.
  const std::vector<Row> rows = {
      {{}, {"Upper", "Lower"}},
      {{"--syntax", "strict"}, {"Upper", "Lower"}},
      {{"--syntax", "purebasic"}, {"Text::Upper", "Text::Lower"}},
  };
  for (const Row& row : rows) {
    // A list left by the previous row would be appended to and hold four records instead of two.
    // In the first row there is no file, and remove then just returns false.
    std::filesystem::remove(work.file("lib.proc"));
    std::vector<std::string> args = {"import-templates"};
    args.insert(args.end(), row.syntax.begin(), row.syntax.end());
    args.insert(args.end(), {"lib.proc", "module.txt"});
    const Outcome outcome = Run(args);
    EXPECT_EQ(outcome.err, "");
    EXPECT_EQ(outcome.status, 0);
    const auto records = ReadList(work.file("lib.proc"));
    EXPECT_EQ(NamesOf(records), row.names);
    // Guards the indexing below; a failure here leaves the whole test, so the remaining rows are
    // not run.
    ASSERT_EQ(records.size(), 2u);
    // The code is cut out of the module but keeps the two spaces of indentation it had there, and
    // the Module and EndModule lines are not part of it.
    EXPECT_EQ(records[0].Code(),
              "  Procedure Upper(s.s)\r    ProcedureReturn UCase(s)\r  EndProcedure");
    EXPECT_EQ(records[0].Parameters, "s.s");
  }
}

TEST_F(ImportCommandsTest, ImportTemplatesRefusesWhatItCannotUse) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  const std::string before = test::ReadFileBytes(work.file("lib.proc"));
  // Lacks the header line, so it is refused although it contains a template. The next file has the
  // header but only an empty folder, which is a separate error.
  test::WriteFileBytes(work.file("not.txt"), "Template: A\nCode: Procedure A()\n");
  test::WriteFileBytes(work.file("empty.txt"),
                       "TEMPLATES:1.0\n\nDirectory: Leer\nCloseDirectory\n");
  struct Row {
    std::string file;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"not.txt",
       "Die Datei \"not.txt\" ist keine Vorlagen-Datei der PureBasic-IDE (ihre erste Zeile ist "
       "nicht \"TEMPLATES:1.0\").\n"},
      {"empty.txt", "Die Datei \"empty.txt\" enthält keine Vorlage.\n"},
      {"missing.txt", "Die Datei \"missing.txt\" kann nicht geöffnet werden.\n"},
  };
  for (const Row& row : rows) {
    const Outcome outcome = Run({"import-templates", "lib.proc", row.file});
    EXPECT_EQ(outcome.err, row.err) << row.file;
    EXPECT_EQ(outcome.status, 1) << row.file;
  }
  // Compared once after all three refusals, and as bytes, so that even a rewrite with equal
  // records but other bytes would show.
  EXPECT_EQ(test::ReadFileBytes(work.file("lib.proc")), before);
}

TEST_F(ImportCommandsTest, AListThatCannotBeSavedIsReportedAndKept) {
  // Too many records for the file format: refused before anything is written.
  std::vector<ProcedureRecord> records(32767, test::Record("P", "(keine)", "Procedure P()"));
  test::WriteList(work.file("full.proc"), records);
  // Q is a closed procedure in a readable file, so the count is the one thing that can stop the
  // import: 32767 + 1 = 32768 records.
  test::WriteFileBytes(work.file("p.pb"), "Procedure Q()\nEndProcedure\n");
  const std::string before = test::ReadFileBytes(work.file("full.proc"));

  const Outcome outcome = Run({"import", "full.proc", "p.pb"});

  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err,
            "Die Quellcodes können nicht in die Liste \"full.proc\" importiert werden: Die Liste "
            "enthält mehr als 32767 Prozeduren. Die Liste bleibt unverändert.\n");
  EXPECT_EQ(test::ReadFileBytes(work.file("full.proc")), before);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

using Names = std::vector<std::string>;

class SkipIdenticalTest : public ::testing::Test {
 protected:
  test::Outcome Run(const std::vector<std::string>& args) { return test::RunCli(work.dir(), args); }

  test::TempDir work;
};

TEST_F(SkipIdenticalTest, ImportingTheSameFileAgainAddsOnlyWhatChanged) {
  test::WriteFileBytes(work.file("a.pb"),
                       "Procedure A()\n  Debug 1\nEndProcedure\nProcedure B(x)\nEndProcedure\n");
  ASSERT_EQ(Run({"import", "lib.proc", "a.pb"}).status, 0);
  // Other line ends and spaces at line ends are the same procedure; another
  // body or other parameters are not.
  test::WriteFileBytes(work.file("a.pb"),
                       "Procedure A()  \r\n  Debug 1\r\nEndProcedure \r\n"
                       "Procedure B(x)\r\n  Debug 2\r\nEndProcedure\r\n"
                       "Procedure A(y)\r\nEndProcedure\r\n");

  // The first pass skips A, adds the changed B as B_1 and the changed A as A_1. The second pass
  // finds all three present, which makes 1 + 3 = 4 skipped. B and A(y) match records stored as B_1
  // and A_1, so a suffix given by the list does not count as a difference.
  const test::Outcome outcome = Run({"import", "--skip-identical", "lib.proc", "a.pb", "a.pb"});

  EXPECT_EQ(outcome.err,
            "4 Prozeduren stehen schon gleich in der Liste und wurden übersprungen.\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(test::NamesOf(test::ReadList(work.file("lib.proc"))), (Names{"A", "B", "B_1", "A_1"}));

  // Without the option the file comes in again, as the program's import does.
  EXPECT_EQ(Run({"import", "lib.proc", "a.pb"}).err, "");
  // The four records plus the three procedures of a.pb, all of which are already in the list.
  EXPECT_EQ(test::ReadList(work.file("lib.proc")).size(), 7u);
}

// Greet differs from the sample only in line ends, trailing spaces and an origin line, so it
// counts as identical. Twice has another body (x + x) and has to come in as a copy.
TEST_F(SkipIdenticalTest, MergeLeavesOutTheRecordsTheListHolds) {
  test::WriteList(work.file("lib.proc"), test::SampleLibrary());
  test::WriteList(
      work.file("other.proc"),
      {test::Record("Greet", "name.s",
                    "Procedure Greet(name.s)  \n  Debug \"Hallo \" + name\nEndProcedure",
                    "Grüßt.\nZweite Zeile  \r\nHerkunft: greet.pb\r\n"),
       test::Record("Twice", "x.l",
                    "Procedure.l Twice(x.l)\r  ProcedureReturn x + x\rEndProcedure"),
       test::Record("New", "(keine)", "Procedure New()\rEndProcedure")});
  // The length is given because the literal contains zero bytes: 10 + 4 + 3 = 17 characters.
  // Without it the string would end before the first of them.
  const std::string broken = std::string("ProcFileV1\x01\x00\x05\x00Gre", 17);
  test::WriteFileBytes(work.file("bad.proc"), broken);
  const std::string before = test::ReadFileBytes(work.file("lib.proc"));

  // The readable other.proc is named before the broken file, so the unchanged bytes show that
  // nothing is saved until every list has been read.
  const test::Outcome failed =
      Run({"merge", "--skip-identical", "lib.proc", "other.proc", "bad.proc"});
  EXPECT_EQ(failed.status, 1);
  EXPECT_EQ(test::ReadFileBytes(work.file("lib.proc")), before);

  // First pass: Greet is skipped, Twice_1 and New are added. Second pass: all three are skipped,
  // so the count is 1 + 3 = 4.
  const test::Outcome outcome =
      Run({"merge", "--skip-identical", "lib.proc", "other.proc", "other.proc"});

  EXPECT_EQ(outcome.err,
            "4 Prozeduren stehen schon gleich in der Liste und wurden übersprungen.\n");
  EXPECT_EQ(outcome.status, 0);
  const auto records = test::ReadList(work.file("lib.proc"));
  EXPECT_EQ(test::NamesOf(records), (Names{"Greet", "Twice", "Twice_1", "New"}));
  // A skipped copy leaves the stored description alone; its "Herkunft" line is not carried over.
  EXPECT_EQ(records.at(0).Description, "Grüßt.\r\nZweite Zeile");

  EXPECT_EQ(Run({"merge", "--skip-identical", "lib.proc", "other.proc"}).err,
            "3 Prozeduren stehen schon gleich in der Liste und wurden übersprungen.\n");
  // A single skipped record is needed to reach the singular wording of the message.
  test::WriteList(work.file("one.proc"),
                  {test::Record("New", "(keine)", "Procedure New()\rEndProcedure")});
  EXPECT_EQ(Run({"merge", "--skip-identical", "lib.proc", "one.proc"}).err,
            "1 Prozedur steht schon gleich in der Liste und wurde übersprungen.\n");
}

// Only a description the list lacks or holds already is left out with its
// procedure; another one comes in as a copy, and one the stored record lacks
// goes into it.
TEST_F(SkipIdenticalTest, MergeKeepsEveryDescription) {
  const std::string code = "Procedure P()\rEndProcedure";
  struct Row {
    const char* name;
    std::string stored;
    std::string incoming;
    // The descriptions in list order after the merge. Two entries mean that the incoming record
    // was appended as a copy, one that it was left out.
    std::vector<std::string> descriptions;
    std::string err;
  };
  // The count is printed even when it is 0. A copy that only hands over its description is not
  // counted as skipped here; it gets a sentence of its own.
  const std::string none =
      "0 Prozeduren stehen schon gleich in der Liste und wurden übersprungen.\n";
  const std::string one = "1 Prozedur steht schon gleich in der Liste und wurde übersprungen.\n";
  // The "Herkunft" and "Ordner" lines do not take part in the comparison. A stored description
  // made of nothing else therefore counts as empty and is replaced as a whole, so its origin line
  // is gone afterwards; where the text matches, the stored origin stays.
  const std::vector<Row> rows = {
      {"the same", "Tut.", "Tut.", {"Tut."}, one},
      {"origin lines aside",
       "Tut.\r\nHerkunft: a.pb",
       "Tut.\r\nOrdner: x\r\nHerkunft: b.pb",
       {"Tut.\r\nHerkunft: a.pb"},
       one},
      {"another", "Tut.", "Tut etwas.", {"Tut.", "Tut etwas."}, none},
      {"only the incoming one",
       "",
       "Tut.",
       {"Tut."},
       none + "1 Prozedur der Liste hat die Beschreibung ihrer übersprungenen Kopie erhalten.\n"},
      {"only origin lines stored",
       "Herkunft: a.pb",
       "Tut.",
       {"Tut."},
       none + "1 Prozedur der Liste hat die Beschreibung ihrer übersprungenen Kopie erhalten.\n"},
      {"only the stored one", "Tut.", "", {"Tut."}, one},
  };
  for (const Row& row : rows) {
    // Both lists are written anew for each row, so a description filled in by one row cannot
    // affect the next.
    test::WriteList(work.file("lib.proc"), {test::Record("P", "(keine)", code, row.stored)});
    test::WriteList(work.file("other.proc"), {test::Record("P", "(keine)", code, row.incoming)});
    const test::Outcome outcome = Run({"merge", "--skip-identical", "lib.proc", "other.proc"});
    EXPECT_EQ(outcome.status, 0) << row.name;
    EXPECT_EQ(outcome.err, row.err) << row.name;
    std::vector<std::string> descriptions;
    for (const auto& record : test::ReadList(work.file("lib.proc"))) {
      descriptions.push_back(record.Description);
    }
    EXPECT_EQ(descriptions, row.descriptions) << row.name;
  }
  // Two incoming copies of one procedure: the first fills, the second is the same.
  test::WriteList(work.file("lib.proc"), {test::Record("P", "(keine)", code)});
  test::WriteList(work.file("other.proc"), {test::Record("P", "(keine)", code, "Tut."),
                                            test::Record("P", "(keine)", code, "Tut.")});
  // Each copy lands in just one count: the one that filled the description in the second sentence,
  // the one that then found it equal in the first.
  EXPECT_EQ(
      Run({"merge", "--skip-identical", "lib.proc", "other.proc"}).err,
      one + "1 Prozedur der Liste hat die Beschreibung ihrer übersprungenen Kopie erhalten.\n");
  EXPECT_EQ(test::ReadList(work.file("lib.proc")).size(), 1u);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// Found from the path of this source file, so the data folder must still lie beside it when the
// tests run.
const std::string kTree =
    (std::filesystem::path(__FILE__).parent_path() / "data" / "purebasic-tree").string();

TEST(ImportTreeTest, DescriptionsFromCommentsAndTheOriginOfEachRecord) {
  test::TempDir work;
  const test::Outcome outcome =
      test::RunCli(work.dir(), {"import", "-r", "--syntax", "purebasic", "--note-origin",
                                "--description-from-comments", "lib.proc", kTree});
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  const std::vector<ProcedureRecord> records = test::ReadList(work.file("lib.proc"));
  ASSERT_EQ(records.size(), 18u);
  struct Expected {
    std::string name;
    std::string description;
  };
  // Origins below a subfolder are written with the platform's own separator, so the expected text
  // for net and http.pbi has to be built from it.
  const std::string sep(1, std::filesystem::path::preferred_separator);
  // The origin is the last line of the description, with the path taken relative to the imported
  // folder. Stack::Push has no comment, so its origin stands alone with no line break before it.
  const std::vector<Expected> expected = {
      {"Stack::Create", "Makes an empty stack.\r\nHerkunft: containers.pbi, Zeile 18"},
      {"Stack::Push", "Herkunft: containers.pbi, Zeile 23"},
      {"Join",
       "Joins the strings of a list with a separator\r\nbetween them.\r\n"
       "Herkunft: helpers.pb, Zeile 28"},
      {"Http::Get",
       "The body of the answer to a GET request, \"\" when it failed.\r\n"
       "Herkunft: net" +
           sep + "http.pbi, Zeile 9"},
  };
  for (const Expected& e : expected) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const ProcedureRecord& r) { return r.Name == e.name; });
    // Stops before the iterator is dereferenced, which would be invalid for a name that was not
    // found.
    ASSERT_NE(found, records.end()) << e.name;
    EXPECT_EQ(found->Description, e.description) << e.name;
  }
  // An origin alone is no description in the list's column.
  const std::string listing = test::RunCli(work.dir(), {"list", "lib.proc"}).out;
  EXPECT_NE(listing.find("\tStack::Create\t(keine)\t4\tJa\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("\tStack::Push\t*s.Stack, value.i\t3\tNein\n"), std::string::npos);
}

TEST(ImportTreeTest, AStrictImportTellsWhatThePureBasicReadingWouldHaveRead) {
  test::TempDir work;
  const test::Outcome outcome = test::RunCli(work.dir(), {"import", "-r", "lib.proc", kTree});
  EXPECT_EQ(outcome.status, 1);
  // The strict reading gets 3 records and reports 15 more; together these are the 18 that the
  // purebasic reading imports from the same tree in the test above. A change to the tree has to
  // adjust all three numbers.
  EXPECT_EQ(test::ReadList(work.file("lib.proc")).size(), 3u);
  EXPECT_NE(outcome.err.find("Die strengen Regeln haben 15 Prozeduren in 4 Dateien nicht "
                             "gelesen, die die PureBasic-Regeln lesen. Mit --syntax purebasic "
                             "werden sie gelesen.\n"),
            std::string::npos)
      << outcome.err;
  // The notice comes once, after the messages of the files.
  EXPECT_EQ(outcome.err.find("Die strengen Regeln"), outcome.err.rfind("Die strengen Regeln"));
  // The closing sentence with its line end is 43 bytes long, so this compares exactly the end of
  // the output; the number must follow any change of the wording.
  EXPECT_EQ(outcome.err.substr(outcome.err.size() - 43),
            "Mit --syntax purebasic werden sie gelesen.\n");
}

}  // namespace
}  // namespace quill
