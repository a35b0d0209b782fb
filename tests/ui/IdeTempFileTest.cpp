// The desktop program as a tool of the PureBasic IDE: "quillstash %TEMPFILE",
// after which the IDE loads the file back into its editor. Started outside the
// IDE it writes by the Parts' rule; run by it (PB_TOOL_IDE set) every write of
// the file keeps each line's end and cuts nothing, and what ">>" puts in
// follows the IDE's encoding and keeps its cursor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/Startup.h"
#include "library/ProcedureListFile.h"
#include "source/IdeEncoding.h"
#include "ui/MainUserInterface.h"

namespace quill::test {
namespace {

// The edited text as the IDE on Linux writes %TEMPFILE: UTF-8 with a byte
// order mark, LF line ends, and the IDE's options from line 16 to the end.
std::string TempFile() {
  return ReadFileBytes(
      (std::filesystem::path(__FILE__).parent_path() / "fixtures" / "ide" / "tempfile.pb")
          .string());
}

std::string WithCrLf(const std::string& text) {
  std::string converted;
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

class IdeTempFileTest : public UiTest {
 protected:
  IdeTempFileTest() {
    WriteFileBytes(temp.file("PB_EditorOutput.pb"), TempFile());
    ProcedureList library;
    ProcedureRecord twice;
    twice.Name = "Twice";
    twice.Parameters = "x.l";
    twice.SetCode("Procedure.l Twice(x.l)\r  ProcedureReturn x * 2\rEndProcedure");
    twice.LineCount = 3;
    library.Assign({twice});
    WriteFileBytes(dir.file("Procedures.proc"), EncodeProcedureList(library));
  }

  TempDir temp;
};

TEST_F(IdeTempFileTest, WhatTheUserDidComesBackWithTheByteOrderMarkAndTheIdeOptions) {
  // ">>" of Twice to the end row, after Count.
  toolkit.UserSelectRow(LibraryListView, 0);
  toolkit.UserSelectRow(SourceListView, 2);
  toolkit.UserClick(ToSourceButton);
  // "<<" of FindArticle.
  toolkit.UserSelectRow(SourceListView, 0);
  toolkit.UserClick(ToLibraryButton);
  toolkit.QueueClose(MainWindow);

  MainUserInterface userInterface(session, toolkit);
  EXPECT_EQ(RunQuillstash(session, temp.file("PB_EditorOutput.pb"), userInterface), 0);

  EXPECT_EQ(toolkit.Messages().size(), 0u);
  const std::string text = TempFile();
  // The end row puts the block after the line that follows Count.
  const auto afterCount = text.find("EndProcedure\n\nDebug") + 14;
  EXPECT_EQ(ReadFileBytes(temp.file("PB_EditorOutput.pb")),
            WithCrLf(text.substr(0, afterCount) +
                     "\nProcedure.l Twice(x.l)\n  ProcedureReturn x * 2\nEndProcedure\n\n" +
                     text.substr(afterCount)));
  std::vector<ProcedureRecord> stored;
  ASSERT_EQ(ParseProcedureList(ReadFileBytes(dir.file("Procedures.proc")), stored),
            ProcedureFileError::None);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored.at(0).Name, "FindArticle");
  EXPECT_EQ(stored.at(0).Code(),
            "Procedure.l FindArticle(Number.l)\r  ProcedureReturn -1\rEndProcedure");
}

// %TEMPFILE exactly as the IDE writes it (SourceManagement.pb, SaveTempFile):
// WriteStringFormat #PB_UTF8 (a byte order mark) for a UTF-8 source and
// #PB_Ascii (nothing) for an 8-bit one; the editor's text with the line ends
// of the IDE's platform (ChangeNewLineType(..., #DEFAULT_NewLineType): LF on
// Linux, CR LF on Windows); then SaveProjectSettings writes each option as
// WriteString(NewLine$ + "; " + ConfigLines$(i)), NewLine$ being the source's
// own line end, so the file ends without one.
struct IdeShape {
  const char* name;
  bool utf8;
  std::string bodyEnd;
  std::string blockEnd;
};

std::string IdeWritten(const IdeShape& shape, const std::vector<std::string>& body,
                       const std::vector<std::string>& options) {
  std::string bytes = shape.utf8 ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (i > 0) bytes += shape.bodyEnd;
    bytes += body[i];
  }
  for (const std::string& option : options) bytes += shape.blockEnd + "; " + option;
  return bytes;
}

const std::vector<IdeShape> kIdeShapes = {
    // The Linux IDE on a UTF-8 source saved with CR LF.
    {"UTF-8, LF body, CR LF block", true, "\n", "\r\n"},
    // The same for an 8-bit source.
    {"8-bit, LF body, CR LF block", false, "\n", "\r\n"},
    // The Windows IDE on a source saved with LF.
    {"8-bit, CR LF body, LF block", false, "\r\n", "\n"},
};

// "Grüße" as the source's encoding holds it.
std::string Greeting(bool utf8) {
  return utf8 ? "Gr\xC3\xBC\xC3\x9F"
                "e"
              : "Gr\xFC\xDF"
                "e";
}

std::vector<std::string> Body(bool utf8, const std::vector<std::string>& inserted = {}) {
  std::vector<std::string> body = {"EnableExplicit", ""};
  body.insert(body.end(), inserted.begin(), inserted.end());
  const std::vector<std::string> rest = {"Procedure Count()", "  Debug \"" + Greeting(utf8) + "\"",
                                         "EndProcedure", "", "Count()"};
  body.insert(body.end(), rest.begin(), rest.end());
  return body;
}

// The cursor in "Count()" (line 7, counted from 0 in the block), the first
// line shown 2, markers on "Debug" and "Count()", one fold point.
const std::vector<std::string> kOptions = {"IDE Options = PureBasic 6.10 LTS (Linux - x64)",
                                           "CursorPosition = 6",
                                           "CursorColumn = 3",
                                           "FirstLine = 2",
                                           "Folding = -",
                                           "Markers = 4,7",
                                           "EnableXP"};

class IdeRunTest : public UiTest {
 protected:
  IdeRunTest() { session.RunByIde = true; }

  void WriteLibrary(const std::vector<ProcedureRecord>& records) {
    WriteFileBytes(dir.file("Procedures.proc"), ProcedureFileBytes(records));
  }

  // Runs the program on the temp file with what the test scripted, then
  // closes its window.
  void Run(const std::string& tempFile) {
    WriteFileBytes(temp.file("PB_EditorOutput.pb"), tempFile);
    toolkit.QueueClose(MainWindow);
    MainUserInterface userInterface(session, toolkit);
    EXPECT_EQ(RunQuillstash(session, temp.file("PB_EditorOutput.pb"), userInterface), 0);
  }

  std::string Written() { return ReadFileBytes(temp.file("PB_EditorOutput.pb")); }

  TempDir temp;
};

TEST_F(IdeRunTest, AnUntouchedTempFileAndItsStartupCopyComeBackByteForByte) {
  WriteLibrary({});
  for (const IdeShape& shape : kIdeShapes) {
    SCOPED_TRACE(shape.name);
    const std::string original = IdeWritten(shape, Body(shape.utf8), kOptions);
    Run(original);
    EXPECT_EQ(Written(), original);
    EXPECT_EQ(ReadFileBytes(dir.file("PB_EditorOutput.pb.tmp")), original);
    // The IDE's rule is the run's, not the person's setting.
    EXPECT_EQ(ReadFileBytes(dir.file("Quillstash.ini")).find("KeepLineEnds"), std::string::npos);
  }
}

// ">>" and the search window's "In Quellcode einfügen" above the cursor: the
// new lines take the end of the line they follow, the IDE's cursor and the
// marker below move down with their lines, the first line shown and the
// marker above stay, the fold states go.
TEST_F(IdeRunTest, AnInsertKeepsEachLinesEndAndTheIdesCursor) {
  WriteLibrary({Procedure("Twice", "x.l",
                          {"Procedure.l Twice(x.l)", "  ProcedureReturn x * 2", "EndProcedure"})});
  // Five lines before line 3: the cursor's line 7 (6 from 0) becomes 12 (11).
  const std::vector<std::string> block = {"", "Procedure.l Twice(x.l)", "  ProcedureReturn x * 2",
                                          "EndProcedure", ""};
  const std::vector<std::string> moved = {kOptions[0],        "CursorPosition = 11",
                                          "CursorColumn = 3", "FirstLine = 2",
                                          "Markers = 9,12",   "EnableXP"};
  for (const bool bySearch : {false, true}) {
    for (const IdeShape& shape : kIdeShapes) {
      SCOPED_TRACE(std::string(shape.name) + (bySearch ? ", search window" : ", >>"));
      toolkit.UserSelectRow(SourceListView, 0);
      if (bySearch) {
        toolkit.UserPressShortcut(MainWindow, Shortcut::Find);
        TypeSearch("twice");
        toolkit.UserClick(SearchInsertButton);
      } else {
        toolkit.UserSelectRow(LibraryListView, 0);
        toolkit.UserClick(ToSourceButton);
      }
      Run(IdeWritten(shape, Body(shape.utf8), kOptions));
      EXPECT_EQ(toolkit.Messages().size(), 0u);
      EXPECT_EQ(Written(), IdeWritten(shape, Body(shape.utf8, block), moved));
    }
  }
}

// The IDE loads an 8-bit file as Windows-1252 and a file with a byte order
// mark as UTF-8: the record's text goes in converted, or, where the 8-bit
// source has no place for a character, not at all, and the person is told.
TEST_F(IdeRunTest, AnInsertFollowsTheIdesEncoding) {
  const auto greeter = [](const std::string& name, const std::string& text) {
    return Procedure(name, "(keine)",
                     {"Procedure " + name + "()", "  Debug \"" + text + "\"", "EndProcedure"});
  };
  const std::string arrow = "\xE2\x86\x92";  // U+2192, which Windows-1252 lacks
  struct Row {
    const char* name;
    bool runByIde;
    bool utf8Source;
    std::string recordText;
    std::string inserted;  // "" when nothing goes in
  };
  const std::vector<Row> rows = {
      {"UTF-8 text into an 8-bit source", true, false, Greeting(true), Greeting(false)},
      {"8-bit text into a UTF-8 source", true, true, Greeting(false), Greeting(true)},
      {"UTF-8 text the 8-bit source cannot hold", true, false, arrow, ""},
      {"outside the IDE the bytes pass unchanged", false, false, Greeting(true), Greeting(true)},
  };
  const IdeShape shape8 = kIdeShapes[1];
  const IdeShape shapeUtf8 = kIdeShapes[0];
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    session.RunByIde = row.runByIde;
    const IdeShape& shape = row.utf8Source ? shapeUtf8 : shape8;
    WriteLibrary({greeter("Hallo", row.recordText)});
    toolkit.UserSelectRow(SourceListView, 0);
    toolkit.UserSelectRow(LibraryListView, 0);
    toolkit.UserClick(ToSourceButton);
    if (row.inserted.empty()) toolkit.AnswerMessage(Answer::Ok);
    const std::string original = IdeWritten(shape, Body(row.utf8Source), kOptions);
    const std::size_t shown = toolkit.Messages().size();
    Run(original);
    if (row.inserted.empty()) {
      ASSERT_EQ(toolkit.Messages().size(), shown + 1);
      EXPECT_EQ(toolkit.Messages().back().title, "Fehler!");
      EXPECT_EQ(toolkit.Messages().back().text,
                EightBitRefusal("Hallo", temp.file("PB_EditorOutput.pb")));
      EXPECT_EQ(Written(), original);
      continue;
    }
    EXPECT_EQ(toolkit.Messages().size(), shown);
    const std::string end = row.runByIde ? shape.bodyEnd : "\r\n";
    EXPECT_NE(Written().find("Procedure Hallo()" + end + "  Debug \"" + row.inserted + "\"" + end +
                             "EndProcedure"),
              std::string::npos)
        << Written();
  }
}

}  // namespace
}  // namespace quill::test
