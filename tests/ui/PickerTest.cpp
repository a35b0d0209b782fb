// quillstash --pick: the IDE's "Prozedur suchen und einfügen", the search
// window alone on the library of the settings, writing into %TEMPFILE only
// when a hit is chosen.

#include "ui/Picker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "library/ProcedureListFile.h"
#include "source/IdeEncoding.h"
#include "support/FaultyFileSystem.h"

namespace quill::test {
namespace {

// %TEMPFILE as the IDE on Linux writes it for a source it keeps with CR LF
// line ends: the body as the editor holds it (LF here), the options block
// appended with the platform's line end... mixed, so that a writer that
// evens out line ends shows. No byte order mark: an 8-bit source.
const std::string kTempFile =
    "Procedure Count()\n"
    "  Debug 1\n"
    "EndProcedure\n"
    "\n"
    "Debug Twice(2)\n"
    "; IDE Options = PureBasic 6.10 LTS (Linux - x64)\r\n"
    "; CursorPosition = 4\r\n"
    "; FirstLine = 1\r\n"
    "; EnableXP\r\n";

std::vector<std::string> FilesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PickerTest : public UiTest {
 protected:
  PickerTest() {
    ProcedureRecord twice = Procedure(
        "Twice", "x.l", {"Procedure.l Twice(x.l)", "  ProcedureReturn x * 2", "EndProcedure"});
    ProcedureList list;
    list.Assign({twice});
    library = EncodeProcedureList(list);
    // The list the settings name, not the default beside the program.
    WriteFileBytes(dir.file("Quillstash.ini"),
                   "[Path]\nProcedureFile = " + dir.file("Meine.proc") + "\n");
    WriteFileBytes(dir.file("Meine.proc"), library);
    WriteFileBytes(temp.file("PB_EditorOutput.pb"), kTempFile);
    settings = ReadFileBytes(dir.file("Quillstash.ini"));
  }

  // The window shows before the person acts: the search for the word has run.
  void AfterTheWindowShows(std::function<void()> check) {
    toolkit.QueueTimeout();
    Check(std::move(check));
  }

  int Pick(const std::string& word, std::size_t line, std::size_t column) {
    PickRequest request;
    request.word = word;
    request.at = {line, column};
    request.file = temp.file("PB_EditorOutput.pb");
    return RunPicker(session, toolkit, request);
  }

  // Nothing but the tools' own files: no settings written, no list, no
  // start-up copy.
  void ExpectNothingElseWritten() {
    EXPECT_EQ(FilesIn(dir.dir()), (std::vector<std::string>{"Meine.proc", "Quillstash.ini"}));
    EXPECT_EQ(FilesIn(temp.dir()), std::vector<std::string>{"PB_EditorOutput.pb"});
    EXPECT_EQ(ReadFileBytes(dir.file("Quillstash.ini")), settings);
    EXPECT_EQ(ReadFileBytes(dir.file("Meine.proc")), library);
  }

  TempDir temp;
  std::string library;
  std::string settings;
};

TEST_F(PickerTest, EnterInsertsTheHitAtThePlaceKeepingEachLinesEnd) {
  AfterTheWindowShows([this] {
    EXPECT_FALSE(toolkit.Window(MainWindow).open);
    EXPECT_EQ(toolkit.GetText(SearchField, 100), "twi");
    EXPECT_EQ(toolkit.RowCount(SearchResultsView), 1);
  });
  toolkit.UserPressEnter(SearchWindow);
  EXPECT_EQ(Pick("twi", 5, 1), 0);
  EXPECT_FALSE(toolkit.Window(SearchWindow).open);
  // Byte for byte what quillstash-cli insert --at 5x1 writes: the block with
  // a blank line on either side before the cursor's line, each old line with
  // its own end, the IDE's cursor moved down with its line (0-based 4 -> 9).
  EXPECT_EQ(ReadFileBytes(temp.file("PB_EditorOutput.pb")),
            "Procedure Count()\n"
            "  Debug 1\n"
            "EndProcedure\n"
            "\n"
            "\n"
            "Procedure.l Twice(x.l)\n"
            "  ProcedureReturn x * 2\n"
            "EndProcedure\n"
            "\n"
            "Debug Twice(2)\n"
            "; IDE Options = PureBasic 6.10 LTS (Linux - x64)\r\n"
            "; CursorPosition = 9\r\n"
            "; FirstLine = 1\r\n"
            "; EnableXP\r\n");
  EXPECT_EQ(toolkit.Messages().size(), 0u);
}

TEST_F(PickerTest, EscapeAndTheCloseBoxLeaveTheFileByteForByte) {
  for (const bool escape : {true, false}) {
    SCOPED_TRACE(escape ? "Escape" : "close box");
    if (escape) {
      toolkit.UserPressShortcut(SearchWindow, Shortcut::Escape);
    } else {
      toolkit.QueueClose(SearchWindow);
    }
    EXPECT_EQ(Pick("Twice", 5, 1), 0);
    EXPECT_FALSE(toolkit.Window(SearchWindow).open);
    EXPECT_EQ(ReadFileBytes(temp.file("PB_EditorOutput.pb")), kTempFile);
    ExpectNothingElseWritten();
  }
}

// The IDE hands an empty %WORD with the cursor right after a name at a
// line's end: the field then holds the name at the cursor.
TEST_F(PickerTest, AnEmptyWordTakesTheNameAtTheCursor) {
  struct Case {
    std::size_t line, column;
    std::string field;
  };
  for (const Case& c : {Case{5, 12, "Twice"}, Case{4, 1, ""}, Case{0, 0, ""}}) {
    SCOPED_TRACE(c.field + " at " + std::to_string(c.line));
    AfterTheWindowShows([this, c] { EXPECT_EQ(toolkit.GetText(SearchField, 100), c.field); });
    toolkit.UserPressShortcut(SearchWindow, Shortcut::Escape);
    EXPECT_EQ(Pick("", c.line, c.column), 0);
    EXPECT_EQ(ReadFileBytes(temp.file("PB_EditorOutput.pb")), kTempFile);
    ExpectNothingElseWritten();
  }
}

// As ">>" asks: a hit that calls library procedures the file lacks brings
// them along on "Ja", comes alone on "Nein", and "Abbrechen" inserts nothing
// and leaves the window open.
TEST_F(PickerTest, TheCalledProceduresComeAlongAsTheQuestionIsAnswered) {
  ProcedureList list;
  list.Assign(
      {Procedure("Twice", "x.l",
                 {"Procedure.l Twice(x.l)", "  ProcedureReturn Half(x) * 4", "EndProcedure"}),
       Procedure("Half", "x.l",
                 {"Procedure.l Half(x.l)", "  ProcedureReturn x / 2", "EndProcedure"})});
  library = EncodeProcedureList(list);
  WriteFileBytes(dir.file("Meine.proc"), library);
  struct Case {
    Answer answer;
    bool twice, half;
  };
  for (const Case& c : {Case{Answer::Yes, true, true}, Case{Answer::No, true, false},
                        Case{Answer::Cancel, false, false}}) {
    SCOPED_TRACE(static_cast<int>(c.answer));
    WriteFileBytes(temp.file("PB_EditorOutput.pb"), kTempFile);
    toolkit.QueueTimeout();
    toolkit.AnswerMessage(c.answer);
    toolkit.UserClick(SearchInsertButton);
    if (c.answer == Answer::Cancel) toolkit.UserPressShortcut(SearchWindow, Shortcut::Escape);
    EXPECT_EQ(Pick("Twice", 5, 1), 0);
    const std::string written = ReadFileBytes(temp.file("PB_EditorOutput.pb"));
    EXPECT_EQ(written.find("Procedure.l Twice(") != std::string::npos, c.twice);
    EXPECT_EQ(written.find("Procedure.l Half(") != std::string::npos, c.half);
    // Callees first, as insert --with-needed places them.
    if (c.half) {
      EXPECT_LT(written.find("Half("), written.find("Twice("));
    }
    if (!c.twice) {
      EXPECT_EQ(written, kTempFile);
    }
    ExpectNothingElseWritten();
  }
}

// As ">>" asks before a second procedure of the name: the default, Nein,
// inserts nothing and leaves the window open.
TEST_F(PickerTest, ASecondDefinitionIsAskedForFirst) {
  WriteFileBytes(temp.file("PB_EditorOutput.pb"),
                 "Procedure.l Twice(x.l)\n  ProcedureReturn x + x\nEndProcedure\n");
  toolkit.QueueTimeout();
  toolkit.AnswerMessage(Answer::No);
  toolkit.UserPressEnter(SearchWindow);
  toolkit.UserPressShortcut(SearchWindow, Shortcut::Escape);
  EXPECT_EQ(Pick("Twice", 1, 1), 0);
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages()[0].title, "Trotzdem einfügen?");
  EXPECT_EQ(ReadFileBytes(temp.file("PB_EditorOutput.pb")),
            "Procedure.l Twice(x.l)\n  ProcedureReturn x + x\nEndProcedure\n");
  ExpectNothingElseWritten();
}

// A place the picker refuses is refused in the words of ">>", the line that
// says the chosen one stays out too when a procedure it calls was refused.
TEST_F(PickerTest, ARefusalSaysWhatTheRefusalOfToSourceSays) {
  const ProcedureRecord broken = Procedure(
      "Broken", "(keine)", {"Procedure Broken()", "EndProcedure", "; ExecutableFormat=Console"});
  const ProcedureRecord caller =
      Procedure("Caller", "(keine)", {"Procedure Caller()", "  Broken()", "EndProcedure"});
  struct Row {
    const char* name;
    std::vector<ProcedureRecord> library;
    std::string tail;
  };
  const std::vector<Row> rows = {
      {"Broken", {broken}, "nicht gespeichert."},
      {"Caller",
       {caller, broken},
       "\r\rDaher wurde auch \"Caller\" mit den Prozeduren, die es aufruft, nicht eingefügt."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const bool calls = row.library.size() > 1;
    // ">>" of the first record in the desktop program.
    SetSource({"Procedure Count()", "  Debug 1", "EndProcedure"});
    SetLibrary(row.library);
    ShowMainWindow();
    ClickRow(LibraryListView, 0);
    if (calls) toolkit.AnswerMessage(Answer::Yes);
    toolkit.AnswerMessage(Answer::Ok);
    toolkit.UserClick(ToSourceButton);
    RunLoopThenClose();
    toolkit.CloseWindow(MainWindow);
    const std::string refused = toolkit.Messages().back().text;
    ASSERT_GE(refused.size(), row.tail.size());
    EXPECT_EQ(refused.substr(refused.size() - row.tail.size()), row.tail);

    // The same record picked.
    ProcedureList list;
    list.Assign(row.library);
    WriteFileBytes(dir.file("Meine.proc"), EncodeProcedureList(list));
    Session picking(toolkit);
    picking.ProgramDir = dir.dir();
    toolkit.QueueTimeout();
    if (calls) toolkit.AnswerMessage(Answer::Yes);
    toolkit.AnswerMessage(Answer::Ok);
    toolkit.UserPressEnter(SearchWindow);
    PickRequest request;
    request.word = row.name;
    request.at = {5, 1};
    request.file = temp.file("PB_EditorOutput.pb");
    EXPECT_EQ(RunPicker(picking, toolkit, request), 1);
    EXPECT_EQ(toolkit.Messages().back().title, "Fehler!");
    EXPECT_EQ(toolkit.Messages().back().text, refused);
    EXPECT_EQ(ReadFileBytes(temp.file("PB_EditorOutput.pb")), kTempFile);
  }
}

// A disk that takes no more bytes: the temp file stays as the IDE wrote it
// and the message gives the system's reason, so the person knows the insert
// did not happen.
TEST_F(PickerTest, AWriteThatFailsLeavesTheFileAndSaysWhy) {
  FaultyFileSystem full;
  full.Inject(Fault::DiskFull);
  Session picking(toolkit, full);
  picking.ProgramDir = dir.dir();
  toolkit.QueueTimeout();
  toolkit.AnswerMessage(Answer::Ok);
  toolkit.UserPressEnter(SearchWindow);
  PickRequest request;
  request.word = "twi";
  request.at = {5, 1};
  request.file = temp.file("PB_EditorOutput.pb");
  EXPECT_EQ(RunPicker(picking, toolkit, request), 1);
  ASSERT_EQ(toolkit.Messages().size(), 1u);
  EXPECT_EQ(toolkit.Messages().back().text,
            "Die Datei \"" + request.file +
                "\" kann nicht geschrieben werden.\r\rGrund: kein Platz mehr auf dem Datenträger");
  EXPECT_EQ(ReadFileBytes(temp.file("PB_EditorOutput.pb")), kTempFile);
  ExpectNothingElseWritten();
}

// Run by the IDE, the hit goes into the 8-bit temp file as Windows-1252, or,
// where that has no place for a character, not at all.
TEST_F(PickerTest, InTheIdeTheHitTakesTheEncodingOfTheSource) {
  struct Row {
    const char* name;
    std::string text;      // in the list, UTF-8
    std::string inserted;  // in the file; "" when refused
  };
  const std::vector<Row> rows = {
      {"Windows-1252 has it",
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       "Gr\xFC\xDF"
       "e"},
      {"Windows-1252 lacks it", "\xE2\x86\x92", ""},
  };
  session.RunByIde = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ProcedureList list;
    list.Assign({Procedure("Hallo", "(keine)",
                           {"Procedure Hallo()", "  Debug \"" + row.text + "\"", "EndProcedure"})});
    WriteFileBytes(dir.file("Meine.proc"), EncodeProcedureList(list));
    WriteFileBytes(temp.file("PB_EditorOutput.pb"), kTempFile);
    toolkit.QueueTimeout();
    if (row.inserted.empty()) toolkit.AnswerMessage(Answer::Ok);
    toolkit.UserPressEnter(SearchWindow);
    const std::size_t shown = toolkit.Messages().size();
    EXPECT_EQ(Pick("Hallo", 5, 1), row.inserted.empty() ? 1 : 0);
    const std::string written = ReadFileBytes(temp.file("PB_EditorOutput.pb"));
    if (row.inserted.empty()) {
      ASSERT_EQ(toolkit.Messages().size(), shown + 1);
      EXPECT_EQ(toolkit.Messages().back().text,
                EightBitRefusal("Hallo", temp.file("PB_EditorOutput.pb")));
      EXPECT_EQ(written, kTempFile);
      continue;
    }
    EXPECT_NE(written.find("\n  Debug \"" + row.inserted + "\"\n"), std::string::npos) << written;
  }
}

TEST(PickCommandLineTest, ReadsTheToolsWords) {
  std::string error;
  const std::vector<const char*> words = {"quillstash", "--pick", "--syntax",
                                          "purebasic",  "--word", "Twice",
                                          "--at",       "12x5",   "/tmp/PB_EditorOutput.pb"};
  const auto pick = PickOfTheCommandLine(static_cast<int>(words.size()), words.data(), error);
  ASSERT_TRUE(pick.has_value());
  EXPECT_EQ(error, "");
  EXPECT_EQ(pick->word, "Twice");
  EXPECT_EQ(pick->at.line, 12u);
  EXPECT_EQ(pick->at.column, 5u);
  EXPECT_EQ(pick->file, "/tmp/PB_EditorOutput.pb");
  EXPECT_EQ(pick->syntax, Syntax::PureBasic);

  const std::vector<const char*> open = {"quillstash", "Quelle.pb"};
  EXPECT_FALSE(PickOfTheCommandLine(2, open.data(), error).has_value());
  for (const std::vector<const char*>& bad :
       {std::vector<const char*>{"quillstash", "--pick", "--at", "x", "a.pb"},
        std::vector<const char*>{"quillstash", "--pick", "--word"},
        std::vector<const char*>{"quillstash", "--pick", "--syntax", "basic", "a.pb"},
        std::vector<const char*>{"quillstash", "--pick", "--word", "W"}}) {
    error.clear();
    EXPECT_TRUE(PickOfTheCommandLine(static_cast<int>(bad.size()), bad.data(), error).has_value());
    EXPECT_NE(error, "");
  }
}

}  // namespace
}  // namespace quill::test
