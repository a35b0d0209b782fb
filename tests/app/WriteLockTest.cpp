// The desktop program never writes a file that another program keeps locked:
// past the wait it says so and asks, with buttons of their own captions, and
// whatever the answer, the run's work is not lost behind the person's back.

#include "app/WriteLock.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/SessionFiles.h"
#include "app/Startup.h"
#include "support/FaultyFileSystem.h"
#include "support/TestSupport.h"
#include "support/UserInterfaceStub.h"

namespace quill {
namespace {

using test::ReadFileBytes;
using test::WriteFileBytes;

// The real disk, whose locks come as scripted: another holder past the wait
// (kNoLock), none to be had at all (kLockUnavailable), or held.
class ScriptedLocks : public test::FaultyFileSystem {
 public:
  LockHandle LockExclusive(const std::string& path, int waitMilliseconds) override {
    (void)path;
    (void)waitMilliseconds;
    ++asked;
    if (locks.empty()) return kHeld;
    const LockHandle next = locks.front();
    locks.pop_front();
    return next;
  }
  void Unlock(LockHandle lock) override { unlocked.push_back(lock); }

  static constexpr LockHandle kHeld = 7;
  std::deque<LockHandle> locks;
  int asked = 0;
  std::vector<LockHandle> unlocked;
};

class WriteLockTest : public ::testing::Test {
 protected:
  WriteLockTest() { session.ProgramDir = dir.dir(); }

  UnsavedWork Work(SaveMoment moment) {
    return {"Die Prozeduren-Liste",
            "die Prozeduren-Liste",
            "Prozeduren-Liste speichern unter...",
            "",
            [this](const std::string& path, std::string&) {
              WriteFileBytes(path, "the work");
              return true;
            },
            moment};
  }

  test::TempDir dir;
  test::RecordingDialogs dialogs;
  ScriptedLocks files;
  Session session{dialogs, files};
};

TEST_F(WriteLockTest, ALockNotToBeHadIsAQuestionAndEveryAnswerKeepsTheWork) {
  const std::string other = dir.file("other.proc");
  struct Row {
    const char* name;
    std::deque<LockHandle> locks;
    std::deque<int> buttons;
    std::deque<std::vector<std::string>> requesters;
    LockedWrite outcome;
    bool unlocks;
  };
  const Row rows[] = {
      {"wait again, then the lock comes", {kNoLock}, {0}, {}, LockedWrite::Go, true},
      {"save elsewhere", {kNoLock}, {1}, {{other}}, LockedWrite::SavedElsewhere, false},
      {"the requester cancelled asks again; leave the file",
       {kNoLock, kNoLock},
       {1, 2},
       {{}},
       LockedWrite::LeftAlone,
       false},
      {"the question closed", {kNoLock}, {Dialogs::kNoButton}, {}, LockedWrite::NoAnswer, false},
      {"no lock at all: write without one", {kLockUnavailable}, {0}, {}, LockedWrite::Go, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::filesystem::remove(other);
    files.locks = row.locks;
    files.unlocked.clear();
    dialogs.messages.clear();
    dialogs.captions.clear();
    dialogs.buttonAnswers = row.buttons;
    dialogs.requesterAnswers = row.requesters;
    LockedWrite outcome = LockedWrite::Go;
    {
      const WriteLock lock(session, "list.proc", Work(SaveMoment::Exit), [] { return true; });
      outcome = lock.outcome();
    }
    EXPECT_EQ(outcome, row.outcome);
    EXPECT_EQ(files.unlocked, row.unlocks ? std::vector<LockHandle>{ScriptedLocks::kHeld}
                                          : std::vector<LockHandle>{});
    EXPECT_EQ(std::filesystem::exists(other), row.outcome == LockedWrite::SavedElsewhere);
    ASSERT_EQ(dialogs.captions.size(), row.buttons.size());
    const bool unavailable = row.locks.front() == kLockUnavailable;
    EXPECT_EQ(dialogs.captions[0],
              (std::vector<std::string>{unavailable ? "Ohne Sperre schreiben" : "Weiter warten",
                                        "Anderswo speichern...", "Datei lassen"}));
    EXPECT_EQ(dialogs.messages[0].title, "Datei gesperrt");
  }
}

// Nothing of the run's own is at stake: nobody is asked, nothing is written.
TEST_F(WriteLockTest, NothingAtStakeAsksNothing) {
  files.locks = {kNoLock};
  const WriteLock lock(session, "list.proc", Work(SaveMoment::Exit), [] { return false; });
  EXPECT_EQ(lock.outcome(), LockedWrite::NotNeeded);
  EXPECT_EQ(dialogs.messages.size(), 0u);
}

// At exit the list's lock never comes: "Datei lassen" leaves the file and lets
// the work go, as the question says; a question closed without an answer (a
// session that ends) puts the work beside the file instead of losing it.
TEST_F(WriteLockTest, AtExitALockedListIsNeverWrittenAndAClosedQuestionKeepsTheWork) {
  const std::string list = dir.file("Procedures.proc");
  const std::string source = dir.file("main.pb");
  struct Row {
    const char* name;
    int button;
    bool beside;
  };
  const Row rows[] = {{"leave the file", 2, false}, {"closed", Dialogs::kNoButton, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WriteFileBytes(source, "Procedure A()\r\nEndProcedure\r\n");
    WriteFileBytes(list, std::string("ProcFileV1\0\0", 12));
    std::filesystem::remove(dir.file("Procedures_1.proc"));
    dialogs.messages.clear();
    dialogs.captions.clear();
    files.locks = {kNoLock};
    dialogs.buttonAnswers = {row.button};
    test::UserInterfaceStub ui;
    ui.whileRunning = [this] {
      auto& record = session.LibraryProcedures.AddAfterCurrent();
      record.Name = "Kept";
      record.SetCode("Procedure Kept()\rEndProcedure");
      record.LineCount = 2;
    };
    RunQuillstash(session, source, ui);

    EXPECT_EQ(ReadFileBytes(list), std::string("ProcFileV1\0\0", 12));
    EXPECT_EQ(std::filesystem::exists(dir.file("Procedures_1.proc")), row.beside);
    if (row.beside) {
      EXPECT_NE(ReadFileBytes(dir.file("Procedures_1.proc")).find("Procedure Kept()"),
                std::string::npos);
    }
    ASSERT_GE(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Datei gesperrt");
    EXPECT_NE(dialogs.messages[0].text.find("endet Quillstash, ohne die Prozeduren-Liste zu "
                                            "speichern."),
              std::string::npos);
  }
}

// At the session's end no one answers: no question, and the caller keeps the
// work beside the file (NoAnswer).
TEST_F(WriteLockTest, AtTheSessionEndNoOneIsAsked) {
  files.locks = {kNoLock};
  dialogs.canAsk = false;
  const WriteLock lock(session, "list.proc", Work(SaveMoment::Exit), [] { return true; });
  EXPECT_EQ(lock.outcome(), LockedWrite::NoAnswer);
  EXPECT_EQ(files.asked, 1);
}

TEST(WriteLockTextTest, TheQuestionSaysWhatLeavingTheFileMeansAtThatMoment) {
  struct Row {
    SaveMoment moment;
    bool unavailable;
    std::string text;
  };
  const std::string locked =
      "Die Datei \"/p/list.proc\" wird von einem anderen Programm bearbeitet und bleibt "
      "gesperrt.\r\rSoll Quillstash weiter warten, die Prozeduren-Liste in einer anderen Datei "
      "speichern oder die Datei lassen, wie sie ist? ";
  const Row rows[] = {
      {SaveMoment::Exit, false,
       locked + "Mit \"Datei lassen\" endet Quillstash, ohne die Prozeduren-Liste zu speichern."},
      {SaveMoment::ListSwitch, false,
       locked + "Mit \"Datei lassen\" bleibt die Liste mit ihrer Arbeit geladen."},
      {SaveMoment::Import, true,
       "Die Datei \"/p/list.proc\" kann nicht gesperrt werden: das Dateisystem gibt keine Sperre, "
       "und ein anderes Programm könnte sie zugleich ändern.\r\rSoll Quillstash sie ohne Sperre "
       "schreiben, die Prozeduren-Liste in einer anderen Datei speichern oder die Datei lassen, "
       "wie sie ist? Mit \"Datei lassen\" behält Quillstash die Prozeduren-Liste bis zum "
       "Beenden."},
  };
  for (const Row& row : rows) {
    const UnsavedWork work{"Die Prozeduren-Liste", "die Prozeduren-Liste", "", "", {}, row.moment};
    EXPECT_EQ(LockQuestionText(work, "/p/list.proc", row.unavailable), row.text);
  }
}

}  // namespace
}  // namespace quill
