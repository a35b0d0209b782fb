// The desktop program holds a file's lock while its outside-change guard
// checks the file and it writes: a quillstash-cli run that is changing the
// file at that moment finishes first, and its change is then seen.
#ifndef _WIN32

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ExternalChange.h"
#include "app/WatchedWrites.h"
#include "library/ProcedureListFile.h"
#include "platform/SafeWrite.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

std::string ListOf(const std::string& name) {
  ProcedureList list;
  ProcedureRecord& record = list.AddAfterCurrent();
  record.Name = name;
  record.SetCode("Procedure " + name + "()\rEndProcedure");
  record.LineCount = 2;
  return EncodeProcedureList(list);
}

TEST(WatchedWritesLockTest, ASaveWaitsForAnotherWriterAndThenSeesItsChange) {
  test::TempDir dir;
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  session.ProgramDir = dir.dir();
  session.ProcedureFile = dir.file("list.proc");
  test::WriteFileBytes(session.ProcedureFile, ListOf("Old"));
  ASSERT_EQ(LoadWatchedLibrary(session, session.ProcedureFile), 1);
  session.LibraryProcedures.MoveLast();
  session.LibraryProcedures.AddAfterCurrent().Name = "Mine";

  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t writer = ::fork();
  if (writer == 0) {
    const LockHandle lock = RealFiles().LockExclusive(session.ProcedureFile, 1000);
    (void)::write(ready[1], lock == kNoLock ? "n" : "y", 1);
    ::usleep(300 * 1000);
    WriteFileSafely(RealFiles(), session.ProcedureFile, ListOf("Theirs"));
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  // Keep the list where it is and save the library beside it.
  dialogs.answers = {Answer::No, Answer::Ok};
  EXPECT_EQ(SaveLibraryDuringRun(session), RunSave::MovedOn);
  int status = 0;
  ::waitpid(writer, &status, 0);
  ::close(ready[0]);
  ::close(ready[1]);

  ASSERT_GE(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Datei geändert");
  EXPECT_EQ(test::ReadFileBytes(session.ProcedureFile), ListOf("Theirs"));
  EXPECT_EQ(std::filesystem::exists(dir.file("list_1.proc")), true);
}

// A writer that keeps the lock past the wait: the desktop program writes
// nothing under it, says so and asks: wait again, save elsewhere, or leave the
// file (the work then stays loaded, and the chosen list waits).
TEST(WatchedWritesLockTest, ALockHeldPastTheWaitIsAQuestionNeverAWrite) {
  test::TempDir dir;
  test::RecordingDialogs dialogs;
  Session session(dialogs);
  session.ProgramDir = dir.dir();
  session.lockWaitMilliseconds = 50;
  session.ProcedureFile = dir.file("list.proc");
  test::WriteFileBytes(session.ProcedureFile, ListOf("Old"));
  ASSERT_EQ(LoadWatchedLibrary(session, session.ProcedureFile), 1);
  session.LibraryProcedures.MoveLast();
  session.LibraryProcedures.AddAfterCurrent().Name = "Mine";

  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t holder = ::fork();
  if (holder == 0) {
    const LockHandle lock = RealFiles().LockExclusive(session.ProcedureFile, 1000);
    (void)::write(ready[1], lock == kNoLock ? "n" : "y", 1);
    char done = 0;
    (void)::read(release[0], &done, 1);
    ::_exit(0);
  }
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ASSERT_EQ(byte, 'y');

  const std::string other = dir.file("other.proc");
  dialogs.buttonAnswers = {0, 1, 2};
  dialogs.requesterAnswers = {{other}};
  EXPECT_EQ(SaveLibraryDuringRun(session), RunSave::MovedOn);
  EXPECT_EQ(SaveLibraryDuringRun(session), RunSave::KeptBack);
  (void)::write(release[1], &byte, 1);
  int status = 0;
  ::waitpid(holder, &status, 0);
  for (const int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);

  EXPECT_EQ(test::ReadFileBytes(session.ProcedureFile), ListOf("Old"));
  EXPECT_NE(test::ReadFileBytes(other).find("Mine"), std::string::npos);
  ASSERT_EQ(dialogs.captions.size(), 3u);
  EXPECT_EQ(dialogs.captions[0],
            (std::vector<std::string>{"Weiter warten", "Anderswo speichern...", "Datei lassen"}));
  EXPECT_EQ(dialogs.messages[0].title, "Datei gesperrt");
  EXPECT_EQ(dialogs.messages[0].text,
            "Die Datei \"" + session.ProcedureFile +
                "\" wird von einem anderen Programm bearbeitet und bleibt gesperrt.\r\rSoll "
                "Quillstash weiter warten, die Prozeduren-Liste in einer anderen Datei speichern "
                "oder die Datei lassen, wie sie ist? Mit \"Datei lassen\" bleibt die Liste mit "
                "ihrer Arbeit geladen.");
  // The requester proposes a free name beside the locked file.
  ASSERT_EQ(dialogs.requests.size(), 1u);
  EXPECT_EQ(dialogs.requests[0].fileName, "list_1.proc");
}

}  // namespace
}  // namespace quill

#endif
