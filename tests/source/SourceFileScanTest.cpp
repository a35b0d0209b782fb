/*
 * Holds ScanSourceFile to the results of LoadSource followed by ScanProcedures: the same records,
 * the same messages and the same early stop. A test puts bytes on the in-memory disk with SetFile,
 * LoadAndScan works out the expected Outcome, and ScanFile gives the one under test. Both read
 * through FaultyFileSystem, which cuts reads into chunks and can make them fail at a chosen byte.
 * Fixed sources come first, then stops and read errors, then random sources.
 */
#include "source/SourceFileScan.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/Session.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "support/FaultyFileSystem.h"
#include "support/MemoryFileSystem.h"
#include "support/TestSupport.h"

namespace quill {

// GoogleTest finds this by argument-dependent lookup, so it has to live in the record's own
// namespace and not in the unnamed one below.
static void PrintTo(const ProcedureRecord& record, std::ostream* os) {
  *os << "{StartLine " << record.StartLine << ", LineCount " << record.LineCount << ", Name \""
      << record.Name << "\", Parameters \"" << record.Parameters << "\", Code "
      << ::testing::PrintToString(record.Code()) << ", Block " << record.BlockFirstLine << "+"
      << record.BlockLineCount << "}";
}

namespace test {
static void PrintTo(const ShownMessage& message, std::ostream* os) {
  *os << "{" << message.title << ": " << ::testing::PrintToString(message.text) << "}";
}
// The vector comparison behind Outcome's operator== finds this through the namespace of
// ShownMessage; in the unnamed namespace below it would not be seen.
static bool operator==(const ShownMessage& a, const ShownMessage& b) {
  return a.title == b.title && a.text == b.text && a.buttons == b.buttons && a.icon == b.icon;
}
}  // namespace test

namespace {

using Records = std::vector<ProcedureRecord>;
using Messages = std::vector<test::ShownMessage>;

constexpr std::string_view kProgramDir = "/prog/";
constexpr std::string_view kSourceName = "in.pb";

// What a scan gave: its records, the messages it showed, whether it ran to
// the end.
struct Outcome {
  Records records;
  Messages messages;
  bool complete = true;

  bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os) {
  *os << (outcome.complete ? "complete" : "stopped") << ", records "
      << ::testing::PrintToString(outcome.records) << ", messages "
      << ::testing::PrintToString(outcome.messages);
}

// Both ways of scanning one file, each in a session of its own on an
// in-memory disk that hands out reads of `readChunk` bytes at most.
class SourceFileScanTest : public ::testing::Test {
 protected:
  SourceFileScanTest() { files.AddFolder(std::string(kProgramDir)); }

  void SetFile(const std::string& bytes) {
    files.AddFile(std::string(kProgramDir) + std::string(kSourceName), bytes);
  }

  // LoadSource and ScanProcedures into the source list; the block fields are
  // cleared, since a file scan has no lines in SourceLines to point at.
  Outcome LoadAndScan(std::size_t readChunk, bool withCode) {
    faulty.readChunk = readChunk;
    test::RecordingDialogs dialogs;
    Session session(dialogs, faulty);
    session.ProgramDir = kProgramDir;
    // The read-error test comes through here as well, so 1 is expected even when the reading
    // breaks off part way.
    EXPECT_EQ(LoadSource(session.SourceLines, session.Env(), kSourceName), 1);
    Outcome outcome;
    outcome.complete = ScanProcedures(session.SourceLines, session.SourceProcedures,
                                      kScanIntoSource, session.dialogs);
    for (ProcedureRecord record : session.SourceProcedures) {
      record.BlockFirstLine = 0;
      record.BlockLineCount = 0;
      if (!withCode) record.EditCode().clear();
      outcome.records.push_back(record);
    }
    outcome.messages = dialogs.messages;
    return outcome;
  }

  Outcome ScanFile(std::size_t readChunk, bool withCode,
                   ReadStatus expectedRead = ReadStatus::Complete) {
    faulty.readChunk = readChunk;
    test::RecordingDialogs dialogs;
    Session session(dialogs, faulty);
    session.ProgramDir = kProgramDir;
    // A marker line: together with the checks at the end it shows that the scan leaves the
    // session's own lines and procedures alone.
    session.SourceLines.AddAfterCurrent("untouched");
    Outcome outcome;
    const SourceFileScanResult result =
        ScanSourceFile(session.Env(), kSourceName, withCode,
                       [&](const ProcedureRecord& record) { outcome.records.push_back(record); });
    EXPECT_EQ(result.read, expectedRead);
    outcome.complete = !result.stopped;
    outcome.messages = dialogs.messages;
    EXPECT_EQ(session.SourceLines.Count(), 1u);
    EXPECT_EQ(session.SourceLines.At(0), "untouched");
    EXPECT_EQ(session.SourceProcedures.Count(), 0u);
    // Must hold after an early stop or a read error too. The count covers the whole fixture, so a
    // handle that an earlier LoadAndScan left open would also show here.
    EXPECT_EQ(faulty.OpenHandleCount(), 0);
    return outcome;
  }

  test::MemoryFileSystem files;
  test::FaultyFileSystem faulty{files};
};

struct Source {
  const char* name;
  std::string bytes;
};

// Other tests pick rows by index (2, 6 and 10), so new rows belong at the end.
const std::vector<Source>& Sources() {
  using namespace std::string_literals;
  // The s suffix matters where the text holds a NUL: a plain literal turned into a std::string
  // would end there.
  static const std::vector<Source> rows = {
      {"empty file", ""},
      {"no procedures", "x = 1\r\n; Procedure A()\r\n\tProcedure B()\r\n"},
      {"worked example",
       "EnableExplicit\r\n\r\nProcedure.l Sum(a.l, b.l)\r\n  ProcedureReturn a + b\r\n"
       "EndProcedure\r\nDebug Sum(1, 2)\r\n"},
      {"procedure on the first and the last line", "Procedure A()\nEndProcedure"},
      {"opening line alone", "Procedure Foo(a"},
      {"last procedure unclosed runs to the end", "Procedure A()\nx\nEndProcedure ; c\n\n"},
      {"nested opening stops the scan",
       "Procedure Good()\nEndProcedure\nProcedure Open(a)\n  Debug a\nProcedure Next()\n"
       "EndProcedure\n"},
      {"nested opening on the last line without a line end", "Procedure Open(a)\n  Procedure. B()"},
      {"ProcedureDLL inside is a body line",
       "Procedure A()\nProcedureDLL C\nProcedureReturn 1\n  EndProcedure  \n"},
      {"closing line with a tab does not close",
       "Procedure A()\nEndProcedure\t\nEndProcedure\nProcedure B()\n"},
      {"lone CR, NUL and CR LF line ends",
       "Procedure A()\r  x\0EndProcedure\r\nProcedure B(y)\rEndProcedure\r"s},
      {"CR and LF as separate line ends", "Procedure A()\n\r\n\rEndProcedure\n\r"},
      {"byte order mark before an opening line", "\xEF\xBB\xBFProcedure A()\nEndProcedure\n"},
      {"byte order mark on a later line", "\n\xEF\xBB\xBFProcedure A()\nEndProcedure\n"},
      {"long lines", "Procedure " + std::string(300, 'N') + "(" + std::string(200, 'p') + ")\n" +
                         std::string(5000, ' ') + "EndProcedure\n"},
  };
  return rows;
}

TEST_F(SourceFileScanTest, GivesWhatLoadingAndScanningGiveAtEveryChunkSize) {
  for (const Source& source : Sources()) {
    SetFile(source.bytes);
    for (const bool withCode : {true, false}) {
      const Outcome expected = LoadAndScan(SIZE_MAX, withCode);
      // One-byte reads part every pair of neighbouring bytes, so CR LF and the byte order mark get
      // split; SIZE_MAX leaves reads whole. With 15 sources, 2 code settings and 6 sizes this
      // makes 180 comparisons.
      for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{3},
                                      std::size_t{7}, std::size_t{64}, SIZE_MAX}) {
        EXPECT_EQ(ScanFile(chunk, withCode), expected)
            << source.name << ", chunk " << chunk << (withCode ? ", with code" : "");
      }
    }
  }
}

TEST_F(SourceFileScanTest, RecordsArriveWithTheirFieldsAndTheStopShowsTheMessage) {
  SetFile(Sources()[6].bytes);
  ProcedureRecord good;
  good.StartLine = 1;
  good.LineCount = 2;
  good.Name = "Good";
  good.Parameters = "(keine)";

  Outcome expected;
  expected.records = {good};
  expected.messages = {{"Fehler!",
                        "Prozedur \"Open\" ist nicht mit \"EndProcedure\" abgeschlossen "
                        "worden.\r\rEinlesevorgang abgebrochen.",
                        Buttons::Ok, Icon::Error}};
  expected.complete = false;
  EXPECT_EQ(ScanFile(SIZE_MAX, false), expected);

  // The code joins its lines with CR although the file uses LF, and has none behind the closing
  // line.
  expected.records[0].SetCode("Procedure Good()\rEndProcedure");
  EXPECT_EQ(ScanFile(SIZE_MAX, true), expected);
}

TEST_F(SourceFileScanTest, ReadingEndsAtTheStop) {
  const std::string bytes = "Procedure A()\nProcedure B()\nProcedure C()\nEndProcedure\n";
  SetFile(bytes);
  // A read past the offending line would fail; the scan never makes it.
  faulty.Inject(test::Fault::ReadFailsAfterBytes, bytes.find("Procedure C"));
  const Outcome outcome = ScanFile(1, true, ReadStatus::Complete);
  EXPECT_EQ(outcome.records.size(), 0u);
  EXPECT_EQ(outcome.complete, false);
}

TEST_F(SourceFileScanTest, ReadErrorEndsTheSourceWhereLoadingWouldEndIt) {
  const std::string bytes = Sources()[2].bytes + Sources()[10].bytes;
  SetFile(bytes);
  // One fault serves both ways: each opens the file anew and its byte count starts at 0, so both
  // lose the source at the same byte. The cut moves on by 5 bytes a round, starting with a file
  // that gives nothing at all.
  for (std::size_t failAfter = 0; failAfter < bytes.size(); failAfter += 5) {
    faulty.Inject(test::Fault::ReadFailsAfterBytes, failAfter);
    const Outcome expected = LoadAndScan(3, true);
    EXPECT_EQ(ScanFile(3, true, ReadStatus::ReadError), expected) << "fails after " << failAfter;
  }
}

TEST_F(SourceFileScanTest, FileThatCannotBeOpenedReportsNothing) {
  // A folder at the path must end the same way as a missing file: CannotOpen, no record and no
  // message.
  files.AddFolder(std::string(kProgramDir) + "folder.pb");
  for (const std::string name : {"missing.pb", "folder.pb"}) {
    test::RecordingDialogs dialogs;
    Session session(dialogs, faulty);
    session.ProgramDir = kProgramDir;
    int calls = 0;
    const SourceFileScanResult result =
        ScanSourceFile(session.Env(), name, true, [&](const ProcedureRecord&) { ++calls; });
    EXPECT_EQ(result, (SourceFileScanResult{ReadStatus::CannotOpen, false})) << name;
    EXPECT_EQ(calls, 0) << name;
    EXPECT_EQ(dialogs.messages.size(), 0u) << name;
  }
}

// Small sources from lines that exercise every rule of the scan, every line end
// and many chunk sizes: the two ways must never disagree.
TEST_F(SourceFileScanTest, RandomSourcesGiveWhatLoadingAndScanningGive) {
  using namespace std::string_literals;
  const std::vector<std::string> lines = {
      "Procedure A(x)", "  Procedure. B()", "ProcedureDLL C", "EndProcedure", "  EndProcedure  ",
      "EndProcedure ; x", "; c", "x = 1", "", "Procedure", "\tProcedure D()", "ProcedureReturn",
      "Procedure.s E(a, b) ; (c)", "EndProcedure\t",
      // Around the lengths and indentations at which the first bytes settle a line.
      "Proc", "EndProcedur", "Procedure.", std::string(18, ' ') + "EndProcedure",
      std::string(16, ' ') + "Procedure F()", std::string(15, ' ') + "EndProcedure", "       "};
  const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\0"s};
  std::mt19937 random(20261222);
  // Gives 0 to count - 1. A count of 0 would wrap the upper bound around, so callers must pass at
  // least 1.
  const auto pick = [&](std::size_t count) {
    return std::uniform_int_distribution<std::size_t>(0, count - 1)(random);
  };

  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    const std::size_t count = pick(12);
    for (std::size_t i = 0; i < count; ++i) {
      bytes += lines[pick(lines.size())];
      // Lines in the middle always get an end, the last one in about half of the cases, so files
      // without a final line end occur too. An empty line ended by LF behind a line ended by CR
      // makes a CR LF pair.
      if (i + 1 < count || pick(2) == 0) bytes += ends[pick(ends.size())];
    }
    SetFile(bytes);
    const bool withCode = pick(2) == 0;
    const std::size_t chunk = pick(4) == 0 ? SIZE_MAX : 1 + pick(9);
    const Outcome expected = LoadAndScan(SIZE_MAX, withCode);
    // ASSERT leaves the test at the first mismatch, and the printed bytes, chunk and code setting
    // are enough to repeat it as a fixed source.
    ASSERT_EQ(ScanFile(chunk, withCode), expected) << ::testing::PrintToString(bytes) << ", chunk "
                                                   << chunk << (withCode ? ", with code" : "");
  }
}

}  // namespace
}  // namespace quill
