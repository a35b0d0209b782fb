// The CLI's list commands refuse what the list file cannot hold before they
// write anything, and its include export always imports back whole. Run in
// the process, through the same entry as the executable.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliRunner.h"
#include "library/ProcedureListFile.h"
#include "platform/RecoveryFile.h"

namespace quill {
namespace {

using test::NamesOf;
using test::ReadList;
using test::Record;

class KeptWorkCliTest : public ::testing::Test {
 protected:
  // Runs the CLI from the work folder, as a shell there would.
  test::Outcome Run(const std::vector<std::string>& args) { return test::RunCli(work.dir(), args); }

  static std::vector<ProcedureRecord> Numbered(std::size_t count, const std::string& prefix) {
    std::vector<ProcedureRecord> records;
    records.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const std::string name = prefix + std::to_string(i);
      records.push_back(Record(name, "(keine)", "Procedure " + name + "()\rEndProcedure"));
    }
    return records;
  }

  test::TempDir work;
};

TEST_F(KeptWorkCliTest, MergeAndImportPastTheLimitLeaveTheListAsItWas) {
  test::WriteList(work.file("lib.proc"), Numbered(32766, "P"));
  test::WriteList(work.file("two.proc"), Numbered(2, "M"));
  test::WriteFileBytes(work.file("two.pb"),
                       "Procedure A()\nEndProcedure\nProcedure B()\nEndProcedure\n");
  const std::string before = test::ReadFileBytes(work.file("lib.proc"));

  const test::Outcome merge = Run({"merge", "lib.proc", "two.proc"});
  EXPECT_EQ(merge.status, 1);
  EXPECT_EQ(merge.err,
            "Die Listen können nicht in die Liste \"lib.proc\" gemischt werden: Die Liste enthält "
            "mehr als 32767 Prozeduren. Die Liste bleibt unverändert.\n");
  EXPECT_EQ(test::ReadFileBytes(work.file("lib.proc")), before);

  const test::Outcome import = Run({"import", "lib.proc", "two.pb"});
  EXPECT_EQ(import.status, 1);
  EXPECT_EQ(import.err,
            "Die Quellcodes können nicht in die Liste \"lib.proc\" importiert werden: Die Liste "
            "enthält mehr als 32767 Prozeduren. Die Liste bleibt unverändert.\n");
  EXPECT_EQ(test::ReadFileBytes(work.file("lib.proc")), before);

  // One less fits.
  test::WriteList(work.file("one.proc"), Numbered(1, "M"));
  EXPECT_EQ(Run({"merge", "lib.proc", "one.proc"}).status, 0);
  EXPECT_EQ(ReadList(work.file("lib.proc")).size(), 32767u);
}

TEST_F(KeptWorkCliTest, AnIncludeExportImportsBackWholeOrIsRefused) {
  const auto closed = Record("Closed", "(keine)", "Procedure Closed()\rEndProcedure");
  const auto open = Record("Open", "(keine)", "Procedure Open()\rEndProcedure ; Ende");
  const auto after = Record("After", "(keine)", "Procedure After()\rEndProcedure");

  // An unclosed procedure before others would swallow them on the way back.
  test::WriteList(work.file("lib.proc"), {closed, open, after});
  const test::Outcome refused = Run({"export", "--format", "pb", "-o", "out.pb", "lib.proc"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "Die Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen; beim Import der "
            "PureBasic-Datei gingen die Prozeduren dahinter verloren. Es wurde nichts "
            "geschrieben.\n");
  EXPECT_FALSE(std::filesystem::exists(work.file("out.pb")));

  // Last in the list it runs to the end of the file, which is its own end.
  test::WriteList(work.file("lib.proc"), {closed, after, open});
  ASSERT_EQ(Run({"export", "--format", "pb", "-o", "out.pb", "lib.proc"}).status, 0);
  ASSERT_EQ(Run({"import", "back.proc", "out.pb"}).status, 0);
  const auto back = ReadList(work.file("back.proc"));
  EXPECT_EQ(NamesOf(back), (std::vector<std::string>{"Closed", "After", "Open"}));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[2].Code(), open.Code());
}

// A list whose in-place rewrite was killed after its new bytes were safe: the
// next command that reads it finishes the rewrite first and says so, and the
// command works on the new list.
TEST_F(KeptWorkCliTest, AnInterruptedRewriteIsFinishedByTheNextReadAndTold) {
  const std::string list = work.file("lib.proc");
  test::WriteList(list, Numbered(3, "Old"));
  ProcedureList newer;
  newer.Assign(Numbered(2, "New"));
  ASSERT_NE(WriteRecoveryFile(RealFiles(), list, EncodeProcedureList(newer)), "");
  // What a kill during the rewrite leaves: the file cut short.
  test::WriteFileBytes(list, "ProcFileV1");

  const test::Outcome outcome = Run({"list", "lib.proc"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, FinishedRewriteText(list) + "\n");
  EXPECT_EQ(NamesOf(ReadList(list)), (std::vector<std::string>{"New0", "New1"}));
  EXPECT_EQ(test::NamesIn(work.path()), std::set<std::string>{"lib.proc"});
}

}  // namespace
}  // namespace quill
