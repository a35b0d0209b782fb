// When the session ends no one answers a question: the shutdown writes keep
// the run's work without asking, in a free name beside the file or in the
// per-user data folder, and the next start says where it went.

#include "app/SessionEndNote.h"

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

// The disk, with the program's folder taking no new file when told so.
class FolderThatRefuses : public test::FaultyFileSystem {
 public:
  FileHandle CreateTemporary(const std::string& target, std::string& tempPath) override {
    if (!refusing.empty() && target.starts_with(refusing)) {
      NoteFailure({FileProblem::NoAccess, 0});
      return kNoFile;
    }
    return FaultyFileSystem::CreateTemporary(target, tempPath);
  }
  std::string refusing;
};

constexpr char kEmptyList[] = "ProcFileV1\0\0";

class SessionEndTest : public ::testing::Test {
 protected:
  SessionEndTest() {
    session.ProgramDir = programDir.dir();
    files.userDataFolder = dataDir.dir() + "quillstash" + kFolderSeparator;
    WriteFileBytes(source, "Procedure A()\nEndProcedure\n");
    WriteFileBytes(list, std::string(kEmptyList, 12));
  }

  // A run that collects a procedure and then ends with the session, after
  // `meanwhile`.
  void RunToTheSessionEnd(const std::function<void()>& meanwhile) {
    test::UserInterfaceStub ui;
    ui.whileRunning = [this, &meanwhile] {
      auto& record = session.LibraryProcedures.AddAfterCurrent();
      record.Name = "Kept";
      record.SetCode("Procedure Kept()\rEndProcedure");
      record.LineCount = 2;
      meanwhile();
      dialogs.canAsk = false;
    };
    RunQuillstash(session, source, ui);
    dialogs.canAsk = true;
  }

  void RunAgain() {
    test::UserInterfaceStub ui;
    RunQuillstash(session, source, ui);
  }

 public:
  test::TempDir programDir;
  test::TempDir dataDir;
  test::RecordingDialogs dialogs;
  FolderThatRefuses files;
  Session session{dialogs, files};
  std::string source = programDir.file("main.pb");
  std::string list = programDir.file("Procedures.proc");
};

TEST_F(SessionEndTest, TheWorkGoesWhereNoQuestionIsNeededAndTheNextStartSaysWhere) {
  const std::string beside = programDir.file("Procedures_1.proc");
  const std::string inData = dataDir.dir() + "quillstash" + kFolderSeparator + "Procedures.proc";
  struct Row {
    const char* name;
    std::function<void(SessionEndTest&)> meanwhile;
    std::string keptAt;
  };
  const Row rows[] = {
      // The guard would ask whether to overwrite; keeping it is the answer
      // that changes least.
      {"another program changed the list",
       [](SessionEndTest& t) { WriteFileBytes(t.list, std::string(kEmptyList, 12) + "x"); },
       beside},
      // The requester would come; a free name beside it takes its place.
      {"the list cannot be written",
       [](SessionEndTest& t) { t.files.Inject(test::Fault::ReadOnlyFile, 0, "Procedures.proc"); },
       beside},
      {"nor anything beside it",
       [](SessionEndTest& t) {
         t.files.Inject(test::Fault::ReadOnlyFile, 0, "Procedures.proc");
         t.files.refusing = t.programDir.dir();
       },
       inData},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(beside);
    std::filesystem::remove_all(dataDir.file("quillstash"));
    dialogs.messages.clear();

    std::string listBefore;
    RunToTheSessionEnd([&] {
      row.meanwhile(*this);
      listBefore = ReadFileBytes(list);
    });
    files.Heal();
    files.refusing.clear();

    EXPECT_EQ(dialogs.messages.size(), 0u);
    EXPECT_NE(ReadFileBytes(row.keptAt).find("Procedure Kept()"), std::string::npos);
    // The file the work was meant for is as the session's end found it.
    EXPECT_EQ(ReadFileBytes(list), listBefore);

    RunAgain();
    ASSERT_GE(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Arbeit gesichert");
    EXPECT_NE(dialogs.messages[0].text.find("\"" + row.keptAt + "\" statt \"" + list + "\""),
              std::string::npos)
        << dialogs.messages[0].text;
    // Said once.
    dialogs.messages.clear();
    RunAgain();
    EXPECT_EQ(dialogs.messages.size(), 0u);
    WriteFileBytes(list, std::string(kEmptyList, 12));
  }
}

}  // namespace
}  // namespace quill
