// The desktop program as a tool of the PureBasic IDE: "quillstash %TEMPFILE",
// after which the IDE loads the file back into its editor.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "UiTestFixture.h"
#include "app/Startup.h"
#include "library/ProcedureListFile.h"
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

}  // namespace
}  // namespace quill::test
