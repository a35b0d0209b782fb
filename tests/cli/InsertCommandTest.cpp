// insert: a library procedure into a source file, the way ">>" places it,
// keeping everything else of the file as it was.

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "cli/IdeFixture.h"

namespace quill {
namespace {

using test::Outcome;
using test::RunCli;

class InsertCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteList(work.file("lib.proc"),
                    {test::Record("One", "(keine)", "Procedure One()\rEndProcedure")});
  }
  Outcome Insert(const std::string& source, std::vector<std::string> options = {}) {
    test::WriteFileBytes(work.file("s.pb"), source);
    std::vector<std::string> args = {"insert", "lib.proc", "One", "s.pb"};
    args.insert(args.end(), options.begin(), options.end());
    return RunCli(work.dir(), args);
  }
  std::string Result() const { return test::ReadFileBytes(work.file("s.pb")); }

  test::TempDir work;
};

TEST_F(InsertCommandTest, TheFileKeepsItsOwnLineEnds) {
  struct Row {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    std::string result;
  };
  const std::vector<Row> rows = {
      {"LF", "A\nB\n", {}, "A\nB\n\nProcedure One()\nEndProcedure\n\n"},
      {"CR LF", "A\r\nB\r\n", {}, "A\r\nB\r\n\r\nProcedure One()\r\nEndProcedure\r\n\r\n"},
      // Mixed: each line keeps its own end, the new lines take the one above.
      {"mixed, at the end", "A\r\nB\n", {}, "A\r\nB\n\nProcedure One()\nEndProcedure\n\n"},
      {"mixed, in the middle",
       "A\nB\r\nC\rD\n",
       {"--line", "3"},
       "A\nB\r\n\r\nProcedure One()\r\nEndProcedure\r\n\r\nC\rD\n"},
      {"mixed, before the first line",
       "A\rB\r\n",
       {"--line", "1"},
       "\rProcedure One()\rEndProcedure\r\rA\rB\r\n"},
      {"mixed, behind a last line without an end",
       "A\nB\r\nC\r\nD",
       {},
       "A\nB\r\nC\r\nD\r\n\r\nProcedure One()\r\nEndProcedure\r\n"},
      {"CR", "A\rB\r", {}, "A\rB\r\rProcedure One()\rEndProcedure\r\r"},
      {"no line end after the last line", "A\nB", {}, "A\nB\n\nProcedure One()\nEndProcedure\n"},
      {"one line without a line end", "A", {}, "A\r\n\r\nProcedure One()\r\nEndProcedure\r\n"},
      {"empty file", "", {}, "\r\nProcedure One()\r\nEndProcedure\r\n"},
      {"before line 2",
       "A\nB\nC\n",
       {"--line", "2"},
       "A\n\nProcedure One()\nEndProcedure\n\nB\nC\n"},
      {"one past the last line",
       "A\nB\nC\n",
       {"--line=4"},
       "A\nB\nC\n\nProcedure One()\nEndProcedure\n\n"},
      {"byte order mark stays in front",
       "\xEF\xBB\xBF"
       "A\n",
       {"--line", "1"},
       "\xEF\xBB\xBF\nProcedure One()\nEndProcedure\n\nA\n"},
  };
  for (const Row& row : rows) {
    const Outcome outcome = Insert(row.source, row.options);
    EXPECT_EQ(outcome.status, 0) << row.name;
    EXPECT_EQ(outcome.err, "") << row.name;
    EXPECT_EQ(Result(), row.result) << row.name;
  }
}

// A byte order mark alone reads as one empty line without a line end: every
// place option puts the block in, none reads past the line ends.
TEST_F(InsertCommandTest, EveryPlaceInASourceOfAByteOrderMarkAlone) {
  const std::string bom = "\xEF\xBB\xBF";
  struct Row {
    std::vector<std::string> options;
    std::string result;
  };
  const std::string behind = bom + "\r\n\r\nProcedure One()\r\nEndProcedure\r\n";
  const std::string before = bom + "\r\nProcedure One()\r\nEndProcedure\r\n\r\n";
  const std::vector<Row> rows = {
      {{}, behind},
      {{"--line", "2"}, behind},
      {{"--at", "2"}, behind},
      {{"--at", "2x5"}, behind},
      {{"--line", "1"}, before},
      {{"--at", "1x1"}, before},
  };
  for (const Row& row : rows) {
    const std::string name = row.options.empty() ? "no place" : row.options[1];
    const Outcome outcome = Insert(bom, row.options);
    EXPECT_EQ(outcome.status, 0) << name;
    EXPECT_EQ(outcome.err, "") << name;
    EXPECT_EQ(Result(), row.result) << name;
  }
  // Every other command that reads a source takes it as one without procedures.
  test::WriteFileBytes(work.file("s.pb"), bom);
  const std::vector<std::vector<std::string>> reads = {
      {"scan", "--json", "--code", "s.pb"},
      {"add", "--all", "new.proc", "s.pb"},
      {"add", "--at", "2x1", "new.proc", "s.pb"},
      {"import", "--skip-identical", "lib.proc", "s.pb"}};
  for (const auto& args : reads) {
    const Outcome outcome = RunCli(work.dir(), args);
    EXPECT_LE(outcome.status, 1) << args[0];
    EXPECT_EQ(Result(), bom) << args[0];
  }
}

TEST_F(InsertCommandTest, TheEndLiesBeforeTheEditorSettingsWhichAreKept) {
  const std::string example =
      test::ReadFileBytes(std::string(QUILLSTASH_EXAMPLES_DIR) + "/Inventory.pb");
  const auto options = example.find("; IDE Options = ");
  ASSERT_NE(options, std::string::npos);

  EXPECT_EQ(Insert(example).status, 0);
  // The IDE's folding, one state per fold point, no longer fits the text.
  std::string block = example.substr(options);
  block.erase(block.find("; Folding=---\n"), 14);
  EXPECT_EQ(Result(), example.substr(0, options) + "\nProcedure One()\nEndProcedure\n\n" + block);

  EXPECT_EQ(Insert("A\n; ExecutableFormat=Console\n; Folding=-\n").status, 0);
  EXPECT_EQ(Result(),
            "A\n\nProcedure One()\nEndProcedure\n\n; ExecutableFormat=Console\n; Folding=-\n");

  // The block as the IDE writes it today, without the marker.
  EXPECT_EQ(Insert("A\n; IDE Options = PureBasic 6.10 LTS\n; Folding = -\n\n").status, 0);
  EXPECT_EQ(Result(),
            "A\n\nProcedure One()\nEndProcedure\n\n; IDE Options = PureBasic 6.10 LTS\n\n");
  // A comment that quotes the line is no block when code follows it.
  EXPECT_EQ(Insert("; IDE Options = x\nB\n").status, 0);
  EXPECT_EQ(Result(), "; IDE Options = x\nB\n\nProcedure One()\nEndProcedure\n\n");
}

TEST_F(InsertCommandTest, ASourceItCannotGiveBackWholeIsLeftAlone) {
  struct Row {
    const char* name;
    std::string source;
    std::vector<std::string> options;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"line past the end", "A\nB\nC\n", {"--line", "5"}, "Die Datei \"s.pb\" hat nur 3 Zeilen.\n"},
      {"NUL byte",
       std::string("A\0B\n", 4),
       {},
       "Die Datei \"s.pb\" enthält NUL-Bytes und wird nicht verändert.\n"},
  };
  for (const Row& row : rows) {
    const Outcome outcome = Insert(row.source, row.options);
    EXPECT_EQ(outcome.status, 1) << row.name;
    EXPECT_EQ(outcome.err, row.err) << row.name;
    EXPECT_EQ(Result(), row.source) << row.name;
  }

  const Outcome missing = RunCli(work.dir(), {"insert", "lib.proc", "One", "missing.pb"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Die Datei \"missing.pb\" kann nicht geöffnet werden.\n");
  EXPECT_EQ(std::filesystem::exists(work.path() / "missing.pb"), false);
}

// A marker line with code after it is a line like any other: the procedure
// goes in, and the file keeps it whole.
TEST_F(InsertCommandTest, AMarkerLineFollowedByCodeGoesInLikeAnyOther) {
  test::WriteList(work.file("lib.proc"),
                  {test::Record("Marked", "(keine)",
                                "Procedure Marked()\r; ExecutableFormat=Console\rEndProcedure")});
  test::WriteFileBytes(work.file("s.pb"), "A\n");
  const Outcome outcome = RunCli(work.dir(), {"insert", "lib.proc", "Marked", "s.pb"});
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Result(), "A\n\nProcedure Marked()\n; ExecutableFormat=Console\nEndProcedure\n\n");
}

// What ">>" refuses, insert refuses, with the desktop program's words.
TEST_F(InsertCommandTest, APlaceThatWouldCutTheSourceIsRefusedAsDesktopRefusesIt) {
  test::WriteList(work.file("lib.proc"),
                  {test::Record("One", "(keine)", "Procedure One()\rEndProcedure"),
                   test::Record("Marked", "(keine)",
                                "Procedure Marked()\rEndProcedure\r; ExecutableFormat=Console")});
  struct Row {
    const char* name;
    std::string procedure;
    std::string source;
    std::vector<std::string> options;
    std::string why;
  };
  const std::vector<Row> rows = {
      {"its code ends in a settings block, which the next write would cut",
       "Marked",
       "A\n",
       {},
       "Die Prozedur \"Marked\" kann dort nicht eingefügt werden.\n\nSie enthält eine Zeile, "
       "die mit \"; ExecutableFormat=\" beginnt; alles ab dieser Zeile würde im Quellcode nicht "
       "gespeichert."},
      {"the line lies inside a procedure",
       "One",
       "Procedure Two()\n  Debug 2\nEndProcedure\n",
       {"--line", "2"},
       "Die Prozedur \"One\" kann dort nicht eingefügt werden.\n\nDie Stelle liegt in der "
       "Prozedur \"Two\"; die Prozedur würde sie in zwei Teile schneiden.\n\nWählen sie eine "
       "andere Stelle."},
      {"the last procedure runs on into the settings",
       "One",
       "Procedure Two()\nEndProcedure ; Ende\n; ExecutableFormat=Console\n",
       {},
       "Die Prozedur \"One\" kann dort nicht eingefügt werden.\n\nDie Prozedur \"Two\" reicht "
       "bis in die Editor-Einstellungen am Ende des Quellcodes; eine Prozedur dahinter würde "
       "nicht gespeichert.\n\nWählen sie eine andere Stelle."},
  };
  for (const Row& row : rows) {
    test::WriteFileBytes(work.file("s.pb"), row.source);
    std::vector<std::string> args = {"insert", "lib.proc", row.procedure, "s.pb"};
    args.insert(args.end(), row.options.begin(), row.options.end());
    const Outcome outcome = RunCli(work.dir(), args);
    EXPECT_EQ(outcome.status, 1) << row.name;
    EXPECT_EQ(outcome.err,
              "s.pb: Fehler!: " + row.why + "\nDie Datei \"s.pb\" wird nicht verändert.\n")
        << row.name;
    EXPECT_EQ(Result(), row.source) << row.name;
  }
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// insert --at, as the PureBasic IDE's tool calls it on %TEMPFILE with %CURSOR.
class InsertAtCursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::WriteList(work.file("lib.proc"),
                    {test::Record("Twice", "x.l",
                                  "Procedure.l Twice(x.l)\r  ProcedureReturn x * 2\rEndProcedure"),
                     test::Record("findarticle", "n", "Procedure findarticle(n)\rEndProcedure"),
                     test::Record("Count_1", "(keine)", "Procedure Count()\rEndProcedure")});
  }
  test::Outcome Insert(const std::string& name, std::vector<std::string> options) {
    test::WriteFileBytes(work.file("t.pb"), test::IdeTempFile());
    std::vector<std::string> args = {"insert", "lib.proc", name, "t.pb"};
    args.insert(args.end(), options.begin(), options.end());
    return test::RunCli(work.dir(), args);
  }
  std::string Result() const { return test::ReadFileBytes(work.file("t.pb")); }

  test::TempDir work;
};

const std::string kTwiceBlock =
    "\nProcedure.l Twice(x.l)\n  ProcedureReturn x * 2\nEndProcedure\n\n";

// The fixture with `block` put before its line `before`, as the IDE gets it
// back: its cursor, in line 13, moved down when the block went in at or above
// it, and no folding, which would no longer fit.
std::string IdeTempFileAfter(const std::string& block, std::size_t before) {
  std::string text = test::IdeTempFileWith(block, before);
  const std::size_t count = static_cast<std::size_t>(std::count(block.begin(), block.end(), '\n'));
  if (before <= 13) {
    text.replace(text.find("; CursorPosition = 12"), 21,
                 "; CursorPosition = " + std::to_string(12 + count));
  }
  text.erase(text.find("; Folding = -\n"), 14);
  return text;
}

TEST_F(InsertAtCursorTest, GoesBeforeTheProcedureUnderTheCursorAndNeverIntoTheOptions) {
  struct Row {
    std::string cursor;
    std::size_t before;
  };
  const std::vector<Row> rows = {
      {"7x3", 4},    // inside FindArticle: before the comments that describe it
      {"6", 4},      // on its opening line
      {"8x13", 4},   // on its closing line
      {"5", 4},      // on a comment above it
      {"12x1", 10},  // inside Count, below an indented comment
      {"3", 3},      // between procedures
      {"9", 9},      // right after a procedure
      {"15", 15},    // code after the last procedure
      {"1x1", 1},    // the first line; the byte order mark stays in front
      {"17x5", 16},  // inside the IDE's options
      {"19", 16},    // the last line
      {"20", 16},    // one past it
  };
  for (const Row& row : rows) {
    const test::Outcome outcome = Insert("Twice", {"--at", row.cursor});
    EXPECT_EQ(outcome.err, "") << row.cursor;
    EXPECT_EQ(outcome.status, 0) << row.cursor;
    EXPECT_EQ(Result(), IdeTempFileAfter(kTwiceBlock, row.before)) << row.cursor;
  }
  // Without a place the end lies before the options, too.
  EXPECT_EQ(Insert("Twice", {}).status, 0);
  EXPECT_EQ(Result(), IdeTempFileAfter(kTwiceBlock, 16));
}

TEST_F(InsertAtCursorTest, TheWordUnderTheCursorFindsTheRecordAsPureBasicComparesNames) {
  const test::Outcome outcome = Insert(" TWICE", {"--at", "3"});
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(Result(), IdeTempFileAfter(kTwiceBlock, 3));
  EXPECT_EQ(test::NamesOf(test::ReadList(work.file("lib.proc"))),
            (std::vector<std::string>{"Twice", "findarticle", "Count_1"}));
}

TEST_F(InsertAtCursorTest, ANameTheSourceDefinesInAnyCaseIsRefusedUnlessForced) {
  struct Row {
    std::string name;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"findarticle",
       "Die Datei \"t.pb\" definiert \"FindArticle\" schon in Zeile 6; --force fügt "
       "\"findarticle\" trotzdem ein.\n"},
      // The list made the name unique; PureBasic sees the name in the code.
      {"Count_1",
       "Die Datei \"t.pb\" definiert \"Count\" schon in Zeile 11; --force fügt \"Count\" "
       "trotzdem ein.\n"},
  };
  for (const Row& row : rows) {
    const test::Outcome outcome = Insert(row.name, {"--at", "3"});
    EXPECT_EQ(outcome.err, row.err) << row.name;
    EXPECT_EQ(outcome.status, 1) << row.name;
    EXPECT_EQ(Result(), test::IdeTempFile()) << row.name;
  }

  const test::Outcome forced = Insert("findarticle", {"--at", "3", "--force"});
  EXPECT_EQ(forced.status, 0);
  EXPECT_EQ(Result(), IdeTempFileAfter("\nProcedure findarticle(n)\nEndProcedure\n\n", 3));
}

// A temp file exactly as the Linux IDE hands it to a tool for a source whose
// line ends are CR LF: the editor's lines with LF, then each line of the
// options block after the source's line end (SourceManagement.pb,
// SaveProjectSettings: NewLine$ + "; " + the line), so no end after the last;
// CursorPosition counts from 0, CursorColumn in bytes, FirstLine and Markers
// from 1.
std::string IdeWrittenTempFile(std::size_t cursorPosition, std::size_t firstLine,
                               const std::string& markers, bool folding) {
  std::string text =
      "\xEF\xBB\xBF"
      "EnableExplicit\n\nProcedure Main()\n  Debug twice(2)\n  Twice\nEndProcedure\n\nMain()";
  text += "\r\n; IDE Options = PureBasic 6.10 LTS (Linux - x64)";
  text += "\r\n; CursorPosition = " + std::to_string(cursorPosition);
  text += "\r\n; CursorColumn = 8";
  text += "\r\n; FirstLine = " + std::to_string(firstLine);
  if (folding) text += "\r\n; Folding = --";
  text += "\r\n; Markers = " + markers;
  text += "\r\n; EnableXP";
  return text;
}

TEST_F(InsertAtCursorTest, TakesTheNameAtTheCursorWhenTheWordFindsNothing) {
  struct Row {
    const char* name;
    std::string word;
    std::string cursor;
  };
  const std::vector<Row> rows = {
      // The IDE's %WORD is empty right after a name typed at a line's end.
      {"empty word, cursor after a name at the line's end", "", "5x8"},
      {"the word in another case", "twice", "4x9"},
      {"a word that names nothing, cursor on a name", "Debug", "4x11"},
  };
  const std::string block = "\nProcedure.l Twice(x.l)\n  ProcedureReturn x * 2\nEndProcedure\n\n";
  for (const Row& row : rows) {
    test::WriteFileBytes(work.file("t.pb"), IdeWrittenTempFile(4, 2, "1,5", true));
    const test::Outcome outcome =
        test::RunCli(work.dir(), {"insert", "--at", row.cursor, "lib.proc", row.word, "t.pb"});
    EXPECT_EQ(outcome.err, "") << row.name;
    EXPECT_EQ(outcome.status, 0) << row.name;
    // Before Main, line 3: the cursor and the marker in Main move with it,
    // the first line shown and the marker above stay, the folding goes.
    std::string expected = IdeWrittenTempFile(9, 2, "1,10", false);
    expected.insert(expected.find("Procedure Main"), block);
    EXPECT_EQ(Result(), expected) << row.name;
  }
}

TEST_F(InsertAtCursorTest, AFailedInsertLeavesTheTempFileAsItWas) {
  struct Row {
    const char* name;
    std::string word;
    std::string cursor;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"no name anywhere", "", "2x1", "Es ist kein Name angegeben, und am Cursor steht keiner.\n"},
      {"the name at the cursor is not in the list", "", "3x1",
       "Die Prozedur \"Procedure\" ist nicht in der Liste.\n"},
      {"neither the word nor the cursor's name", "Push", "4x3",
       "Die Prozedur \"Push\" ist nicht in der Liste.\n"},
  };
  const std::string original = IdeWrittenTempFile(4, 2, "5", true);
  for (const Row& row : rows) {
    test::WriteFileBytes(work.file("t.pb"), original);
    const test::Outcome outcome =
        test::RunCli(work.dir(), {"insert", "--at", row.cursor, "lib.proc", row.word, "t.pb"});
    EXPECT_EQ(outcome.err, row.err) << row.name;
    EXPECT_EQ(outcome.status, 1) << row.name;
    EXPECT_EQ(Result(), original) << row.name;
  }
}

// Run by the IDE, inserted text follows the encoding the IDE reads the temp
// file in: UTF-8 with a byte order mark, 8-bit (Windows-1252) without.
TEST(InsertInTheIdeTest, TheTextTakesTheEncodingTheIdeReadsTheSourceIn) {
  struct Row {
    const char* name;
    std::string code;
    std::string source;
    bool runByIde;
    std::string inserted;  // "" when refused
  };
  const std::string bom = "\xEF\xBB\xBF";
  const std::string utf8 = "Procedure Gruss()\r  Debug \"Grüße\"\rEndProcedure";
  const std::string eightBit =
      "Procedure Gruss()\r  Debug \"Gr\xFC\xDF"
      "e\"\rEndProcedure";
  const std::string utf8Lines = "Procedure Gruss()\n  Debug \"Grüße\"\nEndProcedure";
  const std::string eightBitLines =
      "Procedure Gruss()\n  Debug \"Gr\xFC\xDF"
      "e\"\nEndProcedure";
  const std::vector<Row> rows = {
      {"UTF-8 into an 8-bit source", utf8, "A\n", true, eightBitLines},
      {"8-bit into a UTF-8 source", eightBit, bom + "A\n", true, utf8Lines},
      {"UTF-8 into a UTF-8 source", utf8, bom + "A\n", true, utf8Lines},
      {"8-bit into an 8-bit source", eightBit, "A\n", true, eightBitLines},
      {"outside the IDE bytes pass as they are", utf8, "A\n", false, utf8Lines},
      {"a character Windows-1252 lacks", "Procedure P()\r  Debug \"→\"\rEndProcedure", "A\n", true,
       ""},
  };
  for (const Row& row : rows) {
    test::TempDir work;
    test::WriteList(work.file("lib.proc"), {test::Record("Gruss", "(keine)", row.code)});
    test::WriteFileBytes(work.file("t.pb"), row.source);
    std::string shown;
    const test::Outcome outcome = test::RunCli(work.dir(), {"insert", "lib.proc", "Gruss", "t.pb"},
                                               nullptr, row.runByIde, &shown);
    const std::string result = test::ReadFileBytes(work.file("t.pb"));
    if (row.inserted.empty()) {
      const std::string err =
          "Die Prozedur \"Gruss\" enthält Zeichen, die es in der 8-Bit-Kodierung "
          "(Windows-1252) der Datei \"t.pb\" nicht gibt; sie wird nicht eingefügt.\n";
      EXPECT_EQ(outcome.err, err) << row.name;
      // The IDE shows nothing a tool writes; the person sees it in a box.
      EXPECT_EQ(shown, err) << row.name;
      EXPECT_EQ(outcome.status, 1) << row.name;
      EXPECT_EQ(result, row.source) << row.name;
      continue;
    }
    EXPECT_EQ(outcome.err, "") << row.name;
    EXPECT_EQ(shown, "") << row.name;
    EXPECT_EQ(outcome.status, 0) << row.name;
    EXPECT_EQ(result, row.source + "\n" + row.inserted + "\n\n") << row.name;
  }
}

TEST_F(InsertAtCursorTest, ASourceWithAnUnclosedProcedureIsLeftAlone) {
  const std::string broken = "Procedure Open()\n  Debug 1\nProcedure Next()\nEndProcedure\n";
  test::WriteFileBytes(work.file("b.pb"), broken);
  const test::Outcome outcome =
      test::RunCli(work.dir(), {"insert", "--at", "4", "lib.proc", "Twice", "b.pb"});
  EXPECT_EQ(outcome.err,
            "b.pb: Fehler!: Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen "
            "worden.\n\nEinlesevorgang abgebrochen.\n"
            "Die Datei \"b.pb\" wird nicht verändert.\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(test::ReadFileBytes(work.file("b.pb")), broken);
}

}  // namespace
}  // namespace quill

namespace quill {
namespace {

// insert by the PureBasic reading: a module procedure goes into its module,
// one without a module never into one.
TEST(InsertModulesTest, ModuleRecordsGoIntoTheirModule) {
  test::TempDir work;
  test::WriteList(work.file("lib.proc"),
                  {test::Record("Stack::Pop", "(keine)", "Procedure Pop()\rEndProcedure"),
                   test::Record("Helper", "(keine)", "Procedure Helper()\rEndProcedure"),
                   test::Record("Gone::Make", "(keine)", "Procedure Make()\rEndProcedure")});
  const std::string source =
      "Module Stack\n  Procedure Push(x)\n  EndProcedure\nEndModule\nDebug 1\n";
  struct Row {
    std::string name;
    std::vector<std::string> place;
    std::string result;
    std::string err;
  };
  const std::vector<Row> rows = {
      {"Stack::Pop",
       {},
       "Module Stack\n  Procedure Push(x)\n  EndProcedure\n\nProcedure Pop()\nEndProcedure\n\n"
       "EndModule\nDebug 1\n",
       ""},
      {"Helper",
       {"--at", "3"},
       "\nProcedure Helper()\nEndProcedure\n\nModule Stack\n  Procedure Push(x)\n  "
       "EndProcedure\nEndModule\nDebug 1\n",
       ""},
      {"Gone::Make",
       {"--line", "5"},
       "Module Stack\n  Procedure Push(x)\n  EndProcedure\nEndModule\n\nProcedure Make()\n"
       "EndProcedure\n\nDebug 1\n",
       "Hinweis: Die Prozedur \"Gone::Make\" stammt aus dem Modul \"Gone\", das der Quellcode "
       "nicht hat; sie steht nun außerhalb jedes Moduls.\n"},
  };
  for (const Row& row : rows) {
    test::WriteFileBytes(work.file("t.pb"), source);
    std::vector<std::string> args = {"insert", "--syntax", "purebasic"};
    args.insert(args.end(), row.place.begin(), row.place.end());
    args.insert(args.end(), {"lib.proc", row.name, "t.pb"});
    const test::Outcome outcome = test::RunCli(work.dir(), args);
    EXPECT_EQ(outcome.err, row.err) << row.name;
    EXPECT_EQ(outcome.status, 0) << row.name;
    EXPECT_EQ(test::ReadFileBytes(work.file("t.pb")), row.result) << row.name;
  }
  // A module's own procedure of that name is the name the source defines.
  test::WriteList(work.file("push.proc"),
                  {test::Record("Stack::Push", "x", "Procedure Push(x)\rEndProcedure")});
  test::WriteFileBytes(work.file("t.pb"), source);
  const test::Outcome defined = test::RunCli(
      work.dir(), {"insert", "--syntax", "purebasic", "push.proc", "Stack::Push", "t.pb"});
  EXPECT_EQ(defined.status, 1);
  EXPECT_EQ(defined.err,
            "Die Datei \"t.pb\" definiert \"Stack::Push\" schon in Zeile 2; --force fügt "
            "\"Stack::Push\" trotzdem ein.\n");
}

}  // namespace
}  // namespace quill
