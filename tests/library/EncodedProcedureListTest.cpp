#include "library/EncodedProcedureList.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "app/Session.h"
#include "library/NameConflicts.h"
#include "library/ProcedureListFile.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

// The list the program would hold for the same records, resolved and encoded
// the way the library is: what the encoded list must match byte for byte.
struct HeldList {
  ProcedureList list;

  void Add(const ProcedureRecord& record) { list.AddAfterCurrent(record); }
  std::string Bytes() const { return EncodeProcedureList(list); }
};

std::string EncodedBytes(const EncodedProcedureList& list) {
  std::string bytes;
  list.Encode([&bytes](std::string_view piece) { bytes += piece; });
  return bytes;
}

ProcedureRecord RandomRecord(std::mt19937& random) {
  static const std::vector<std::string> kNames{"A", "A_1", "A_", "B", "B_2", "A_9", "x_y", "C"};
  const auto pick = [&random](std::size_t below) {
    return std::uniform_int_distribution<std::size_t>(0, below - 1)(random);
  };
  ProcedureRecord record;
  record.Name = kNames[pick(kNames.size())];
  record.Parameters = pick(3) == 0 ? "(keine)" : "(a" + std::to_string(pick(100)) + ".i)";
  // Now and then a text longer than a block, so that records fall into
  // blocks of their own and the runs between renamed records break.
  const std::size_t codeSize = pick(60) == 0 ? (std::size_t{1} << 20) + pick(5000) : pick(300);
  record.SetCode("Procedure " + record.Name + "()\r" + std::string(codeSize, 'c') +
                 "\rEndProcedure");
  record.LineCount = CountCodeLines(record.Code());
  if (pick(2) == 0) record.Description = "Beschreibung\r\n" + std::to_string(pick(1000));
  return record;
}

TEST(EncodedProcedureListTest, GivesTheBytesOfTheResolvedLibraryOnRandomLists) {
  for (unsigned seed = 1; seed <= 200; ++seed) {
    std::mt19937 random(seed);
    const auto count = std::uniform_int_distribution<int>(0, 60)(random);
    HeldList held;
    EncodedProcedureList encoded;
    for (int i = 0; i < count; ++i) {
      const ProcedureRecord record = RandomRecord(random);
      held.Add(record);
      encoded.Add(record);
    }
    ASSERT_EQ(encoded.Count(), held.list.Count());
    // Twice: the second run starts from names the first one made.
    for (int run = 1; run <= 2; ++run) {
      ResolveDuplicateNames(held.list);
      encoded.ResolveDuplicateNames();
      ASSERT_EQ(encoded.LimitViolation(), "") << "seed " << seed;
      ASSERT_EQ(EncodedBytes(encoded), held.Bytes()) << "seed " << seed << ", run " << run;
    }
  }
}

TEST(EncodedProcedureListTest, SaysWhichLimitAsTheLibrarySaveDoes) {
  const std::string longName(32767, 'N');
  const std::string longText(32768, 'p');
  struct Row {
    const char* name;
    std::vector<ProcedureRecord> records;
  };
  const auto named = [](std::string name, std::string parameters = "(keine)") {
    ProcedureRecord record;
    record.Name = std::move(name);
    record.Parameters = std::move(parameters);
    return record;
  };
  const Row rows[] = {
      {"parameters too long", {named("A"), named("B", longText), named("C")}},
      {"name too long", {named("A"), named(longName + "N"), named("C", longText)}},
      // The walk renames the second "A" to "A_1", and the message shows that.
      {"renamed record beyond a limit", {named("A"), named("A", longText)}},
      // The longest name there is, repeated: its repeat grows by "_1".
      {"renaming lengthens a name beyond the limit",
       {named(longName), named(longName), named("C", longText)}},
      {"renamed record whose new name is too long too",
       {named(longName), named(longName, longText)}},
      {"records after the first beyond a limit still count",
       {named("B", longText), named("C", longText)}},
  };
  for (const Row& row : rows) {
    HeldList held;
    EncodedProcedureList encoded;
    for (const ProcedureRecord& record : row.records) {
      held.Add(record);
      encoded.Add(record);
    }
    ResolveDuplicateNames(held.list);
    encoded.ResolveDuplicateNames();
    const std::string expected = ProcedureListLimitViolation(held.list);
    ASSERT_NE(expected, "") << row.name;
    EXPECT_EQ(encoded.LimitViolation(), expected) << row.name;
  }
}

TEST(EncodedProcedureListTest, MoreRecordsThanAFileHoldsAreRefusedForTheirNumber) {
  EncodedProcedureList encoded;
  ProcedureRecord record;
  record.Parameters.assign(40000, 'p');
  encoded.Add(record);
  for (std::size_t i = 1; i <= kMaxSavedRecords; ++i) {
    record.Name = "P" + std::to_string(i);
    record.Parameters = "(keine)";
    encoded.Add(record);
  }
  encoded.ResolveDuplicateNames();
  EXPECT_EQ(encoded.Count(), kMaxSavedRecords + 1);
  EXPECT_EQ(encoded.LimitViolation(), "Die Liste enthält mehr als 32767 Prozeduren.");
}

class SaveEncodedProcedureListTest : public ::testing::Test {
 protected:
  SaveEncodedProcedureListTest() { session.ProgramDir = dir.dir(); }

  test::TempDir dir;
  test::RecordingDialogs dialogs;
  Session session{dialogs};
};

TEST_F(SaveEncodedProcedureListTest, WritesAFileTheLibraryLoadsAsItWasGiven) {
  std::mt19937 random(7);
  HeldList held;
  EncodedProcedureList encoded;
  for (int i = 0; i < 200; ++i) {
    const ProcedureRecord record = RandomRecord(random);
    held.Add(record);
    encoded.Add(record);
  }
  ResolveDuplicateNames(held.list);
  encoded.ResolveDuplicateNames();

  ASSERT_EQ(SaveEncodedProcedureList(session.Env(), "list.proc", encoded), 1);
  EXPECT_EQ(dialogs.messages.size(), 0u);
  ASSERT_EQ(LoadProcedureList(session.LibraryProcedures, session.Env(), "list.proc", 1), 1);
  ASSERT_EQ(session.LibraryProcedures.Count(), held.list.Count());
  for (std::size_t i = 0; i < held.list.Count(); ++i) {
    ASSERT_EQ(session.LibraryProcedures.At(i), held.list.At(i)) << i;
  }
}

TEST_F(SaveEncodedProcedureListTest, AListBeyondALimitWritesNothingAndSaysWhy) {
  test::WriteFileBytes(dir.file("list.proc"), "old list");
  EncodedProcedureList encoded;
  ProcedureRecord record;
  record.Name = "Lang";
  record.Parameters.assign(32768, 'p');
  encoded.Add(record);

  EXPECT_EQ(SaveEncodedProcedureList(session.Env(), "list.proc", encoded), 0);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_EQ(dialogs.messages[0].title, "Fehler!");
  EXPECT_EQ(dialogs.messages[0].text,
            "Prozeduren konnten nicht unter dem Namen \"list.proc\" gespeichert werden.\r\r"
            "Die Parameter der Prozedur \"Lang\" sind 32768 Bytes oder länger.");
  EXPECT_EQ(test::ReadFileBytes(dir.file("list.proc")), "old list");
}

}  // namespace
}  // namespace quill
