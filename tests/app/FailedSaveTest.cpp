// A save that fails at shutdown is not the end of the session's work: the
// user learns why and may save it elsewhere, or end without it.

#include "app/FailedSave.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/Startup.h"
#include "platform/Paths.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"
#include "support/UserInterfaceStub.h"

namespace quill {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// Runs `onRequester` when a requester opens, as a user who mends the disk
// (frees room) before choosing would.
class MendingDialogs : public test::RecordingDialogs {
 public:
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override {
    if (onRequester) onRequester();
    return RecordingDialogs::OpenFileRequester(title, folder, fileName, filter, multiSelect);
  }
  std::string SaveFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter) override {
    if (onRequester) onRequester();
    return RecordingDialogs::SaveFileRequester(title, folder, fileName, filter);
  }
  std::function<void()> onRequester;
};

constexpr char kEmptyList[] = "ProcFileV1\0\0";

class FailedSaveTest : public ::testing::Test {
 protected:
  FailedSaveTest() {
    session.ProgramDir = programDir.dir();
    sourcePath = work.file("main.pb");
    WriteFileBytes(sourcePath, "Procedure A()\nEndProcedure\n");
    WriteFileBytes(listPath, std::string(kEmptyList, 12));
    ui.whileRunning = [this] {
      auto& record = session.LibraryProcedures.AddAfterCurrent();
      record.Name = "Kept";
      record.SetCode("Procedure Kept()\rEndProcedure");
      record.LineCount = 2;
      session.SourceLines.AddAfterCurrent("; edited");
      files.Inject(fault);
    };
  }

  void Run() { RunQuillstash(session, sourcePath, ui); }

  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& message : dialogs.messages) titles.push_back(message.title);
    return titles;
  }

  test::TempDir programDir;
  test::TempDir work;
  MendingDialogs dialogs;
  test::FaultyFileSystem files;
  Session session{dialogs, files};
  test::UserInterfaceStub ui;
  std::string sourcePath;
  std::string listPath = programDir.file("Procedures.proc");
  test::Fault fault = test::Fault::DiskFull;
};

TEST_F(FailedSaveTest, AFailedListSaveSaysWhyAndTheRequesterSavesItElsewhere) {
  const std::string rescued = work.file("rescued.proc");
  dialogs.onRequester = [this] { files.Heal(); };
  dialogs.requesterAnswers = {{rescued}};
  Run();

  // One message for the one failure, with the reason in German.
  ASSERT_EQ(Titles(), (std::vector<std::string>{"Nicht gespeichert"}));
  EXPECT_EQ(dialogs.messages[0].icon, Icon::Error);
  EXPECT_EQ(dialogs.messages[0].text,
            "Die Prozeduren-Liste konnte nicht in die Datei \"" + listPath +
                "\" geschrieben werden.\r\rGrund: kein Platz mehr auf dem Datenträger"
                "\r\rIm folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" "
                "endet Quillstash, ohne die Prozeduren-Liste zu speichern.");
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].title, "Prozeduren-Liste speichern unter...");
  // A free name beside the file that failed, never that file itself.
  EXPECT_EQ(dialogs.requests[0].fileName, "Procedures_1.proc");
  EXPECT_EQ(dialogs.requests[0].save, true);
  EXPECT_EQ(dialogs.requests[0].filter, "Prozeduren-Listen (*.proc)|*.proc|Alle Dateien (*.*)|*.*");

  EXPECT_NE(ReadFileBytes(rescued).find("Procedure Kept()"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(listPath), std::string(kEmptyList, 12));
  // The rest of shutdown goes on.
  EXPECT_NE(ReadFileBytes(sourcePath).find("; edited"), std::string::npos);
}

TEST_F(FailedSaveTest, CancelEndsWithoutItAndASourceThatFailsIsReportedToo) {
  // The disk stays full: the list, then the source, fail; each is offered.
  dialogs.requesterAnswers = {{}, {}};
  Run();

  ASSERT_EQ(Titles(), (std::vector<std::string>{"Nicht gespeichert", "Nicht gespeichert"}));
  EXPECT_EQ(dialogs.messages[1].text,
            "Der Quelltext konnte nicht in die Datei \"" + sourcePath +
                "\" geschrieben werden.\r\rGrund: kein Platz mehr auf dem Datenträger"
                "\r\rIm folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" "
                "endet Quillstash, ohne den Quelltext zu speichern.");
  ASSERT_EQ(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[1].title, "Quelltext speichern unter...");
  EXPECT_EQ(dialogs.requests[1].fileName, "main_1.pb");
  // Nothing was retried behind the user's back, and the old files are whole.
  EXPECT_EQ(ReadFileBytes(listPath), std::string(kEmptyList, 12));
  EXPECT_EQ(ReadFileBytes(sourcePath), "Procedure A()\nEndProcedure\n");
}

TEST_F(FailedSaveTest, APlaceThatFailsTooIsReportedAndAskedForAgain) {
  const std::string first = work.file("first.proc");
  const std::string second = work.file("second.proc");
  int requesters = 0;
  // The disk is mended only before the second choice.
  dialogs.onRequester = [&] {
    if (++requesters == 2) files.Heal();
  };
  dialogs.requesterAnswers = {{first}, {second}};
  Run();

  ASSERT_EQ(dialogs.requests.size(), 2u);
  // The requester never proposes the file that just failed.
  EXPECT_EQ(dialogs.requests[1].fileName, "first_1.proc");
  EXPECT_FALSE(std::filesystem::exists(first));
  EXPECT_NE(ReadFileBytes(second).find("Procedure Kept()"), std::string::npos);
  std::size_t reports = 0;
  for (const auto& message : dialogs.messages) reports += message.title == "Nicht gespeichert";
  EXPECT_EQ(reports, 2u);
  EXPECT_NE(dialogs.messages.back().text.find("\"" + first + "\""), std::string::npos);
}

// "Abbrechen" in the requester ends Quillstash only at exit; at an import the
// program goes on, and at a list switch a question names what each button
// does: the words say so.
TEST(FailedSaveTextTest, TheWordsFitTheMoment) {
  struct Row {
    SaveMoment moment;
    std::string wayOut;
  };
  const Row rows[] = {
      {SaveMoment::Exit,
       "Im folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" endet "
       "Quillstash, ohne den Quelltext zu speichern."},
      {SaveMoment::ListSwitch,
       "Mit \"Anderswo speichern...\" wählen sie eine andere Datei; mit \"Nicht speichern\" wird "
       "die gewählte Liste geladen, ohne den Quelltext zu speichern; mit \"Zurück\" bleibt die "
       "Liste mit ihrer Arbeit geladen."},
      {SaveMoment::Import,
       "Im folgenden Fenster können sie eine andere Datei wählen; mit \"Abbrechen\" geht der "
       "Import weiter; Quillstash behält den Quelltext bis zum Beenden."},
  };
  for (const Row& row : rows) {
    UnsavedWork work{"Der Quelltext", "den Quelltext", "", "", {}, row.moment};
    EXPECT_EQ(FailedSaveText(work, "/p/main.pb", "Grund: schreibgeschützt"),
              "Der Quelltext konnte nicht in die Datei \"/p/main.pb\" geschrieben werden.\r\r"
              "Grund: schreibgeschützt\r\r" +
                  row.wayOut);
  }
}

// The save requester is one: a file named there that exists is replaced only
// when the user agrees, and No (the default) brings the requester back.
TEST_F(FailedSaveTest, AnExistingFileChosenInTheRequesterIsReplacedOnlyWhenTheUserAgrees) {
  const std::string notes = work.file("notes.txt");
  WriteFileBytes(notes, "a person's notes");
  const std::string rescued = work.file("rescued.proc");
  dialogs.onRequester = [this] { files.Heal(); };
  dialogs.requesterAnswers = {{notes}, {rescued}, {}};
  dialogs.answers = {Answer::Ok, Answer::No};
  Run();

  EXPECT_EQ(ReadFileBytes(notes), "a person's notes");
  EXPECT_NE(ReadFileBytes(rescued).find("Procedure Kept()"), std::string::npos);
  std::vector<std::string> titles = Titles();
  ASSERT_NE(std::find(titles.begin(), titles.end(), "Datei ersetzen?"), titles.end());
  const auto& question = dialogs.messages[static_cast<std::size_t>(
      std::find(titles.begin(), titles.end(), "Datei ersetzen?") - titles.begin())];
  EXPECT_EQ(question.text, "Die Datei \"" + notes + "\" gibt es schon. Ersetzen?");
  EXPECT_EQ(question.buttons, Buttons::YesNoDefaultNo);
  ASSERT_GE(dialogs.requests.size(), 2u);
  EXPECT_EQ(dialogs.requests[1].fileName, "notes.txt");
}

}  // namespace
}  // namespace quill
