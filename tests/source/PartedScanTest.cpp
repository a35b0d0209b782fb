/*
 * Checks that a procedure scan cut into parts leaves the same result as a scan in one part. Scan
 * runs either kind on fresh lists and passes what is left to Outcome, which writes it as texts for
 * the tests to compare. CutsToTry gives the cuts for the small sources; for the large generated
 * ones the scanner chooses them. CountProceduresInParts is held against the one-part scan as well,
 * by the number of records and by whether the scan stopped.
 */
#include "source/PartedScan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "source/ProcedureScanner.h"
#include "support/TestSupport.h"

namespace quill {
namespace {

using Lines = std::vector<std::string>;

// Everything a scan leaves behind, one text per item, so that a difference
// shows as the item that differs: each record in full, each message, the
// result, the current line and the current record.
std::vector<std::string> Outcome(const LineList& lines, const ProcedureList& records,
                                 const test::RecordingDialogs& dialogs, bool complete) {
  std::vector<std::string> outcome;
  for (const ProcedureRecord& record : records) {
    std::string code(record.Code());
    for (char& c : code) {
      // A record's code separates its lines with carriage returns. Shown as bars they keep a
      // failure message on one line: "Procedure A()\rEndProcedure" prints as "Procedure
      // A()|EndProcedure".
      if (c == '\r') c = '|';
    }
    outcome.push_back(std::to_string(record.StartLine) + "+" + std::to_string(record.LineCount) +
                      " " + record.Name + "(" + record.Parameters + ") shares " +
                      std::to_string(record.SharedLine) + " block " +
                      std::to_string(record.BlockFirstLine) + "+" +
                      std::to_string(record.BlockLineCount) + " [" + code + "]");
  }
  for (const test::ShownMessage& message : dialogs.messages) {
    outcome.push_back("message " + message.title + ": " + message.text);
  }
  outcome.push_back(complete ? "complete" : "stopped");
  // The two cursors count as results too: right records with a different current line or record
  // must still fail the comparison.
  outcome.push_back("line " + std::to_string(lines.CurrentPosition()));
  outcome.push_back("record " + std::to_string(records.CurrentIndex()));
  return outcome;
}

// Scans `source` into the source list (target 2) or behind two records of a
// library (target 1), in one part or in the parts that begin at `starts`.
std::vector<std::string> Scan(const Lines& source, Syntax syntax, int target,
                              const std::vector<std::size_t>* starts) {
  LineList lines;
  lines.Assign(source);
  ProcedureList records;
  if (target == kScanIntoLibrary) {
    for (const char* name : {"Kept1", "Kept2"}) {
      ProcedureRecord& kept = records.AddAfterCurrent();
      kept.Name = name;
      kept.Parameters = "(keine)";
    }
    // The first of the two records is current when the scan begins, not the last, so the outcome
    // also shows how a scan treats a cursor that has a record behind it.
    records.MakeCurrent(0);
  }
  test::RecordingDialogs dialogs;
  bool complete = false;
  if (starts == nullptr) {
    complete = ScanProceduresInOnePart(lines, records, target, dialogs, syntax);
  } else {
    ScanParts parts;
    parts.starts = *starts;
    // The worker count stays at three while the number of parts varies, so there are runs with
    // more parts than workers and runs with fewer.
    parts.workers = 3;
    complete = ScanProceduresInParts(lines, records, target, dialogs, syntax, parts);
  }
  return Outcome(lines, records, dialogs, complete);
}

// Every way of cutting a small source that a fault would show in: each line a
// part of its own, one cut before each line, and the cuts PartStarts chooses.
std::vector<std::vector<std::size_t>> CutsToTry(const Lines& source, Syntax syntax) {
  // The starts are line indexes from 0. A source of six lines gives {0,1,2,3,4,5}, then {0,1} to
  // {0,5}, then three lists from PartStarts, nine in all. The cuts made by hand also fall in the
  // middle of a procedure, a macro or a parameter list.
  std::vector<std::vector<std::size_t>> cuts;
  std::vector<std::size_t> everyLine;
  for (std::size_t i = 0; i < source.size(); ++i) everyLine.push_back(i);
  cuts.push_back(everyLine);
  for (std::size_t i = 1; i < source.size(); ++i) cuts.push_back({0, i});
  LineList lines;
  lines.Assign(source);
  for (const std::size_t count : {2u, 3u, 5u}) cuts.push_back(PartStarts(lines, syntax, count));
  return cuts;
}

struct Case {
  const char* what;
  Syntax syntax;
  Lines source;
};

// Derives the expected count from a full one-part scan into an empty list: every record there
// comes from this scan, and stopped is the opposite of the scan's complete.
ProcedureCount OnePartCount(const Lines& source, Syntax syntax) {
  LineList lines;
  lines.Assign(source);
  ProcedureList records;
  test::RecordingDialogs dialogs;
  const bool complete = ScanProceduresInOnePart(lines, records, kScanIntoSource, dialogs, syntax);
  return {records.Count(), !complete};
}

TEST(PartedScanTest, EveryCutGivesTheOneThreadScan) {
  // In the last row the cut {0, 1} starts a part at Inner. Seen from there, Inner and B are both
  // closed, yet the whole scan meets Inner while A is still open and stops. In the row with the
  // open last procedure, the three bytes before the first keyword are a UTF-8 byte order mark.
  const std::vector<Case> cases = {
      {"a body line that begins with the keyword",
       Syntax::Strict,
       {"Procedure A()", "ProcedureDLL Inner()", "  x = 1", "EndProcedure", "Procedure B(x)",
        "EndProcedure"}},
      {"a closing line that does not close runs on to the next one",
       Syntax::Strict,
       {"Procedure A()", "EndProcedure ; not here", "ProcedureC Body()", "EndProcedure",
        "Procedure.s B()", "EndProcedure"}},
      {"an unclosed procedure in a later part stops the scan there",
       Syntax::Strict,
       {"Procedure A()", "EndProcedure", "Procedure B()", "EndProcedure", "Procedure C()",
        "Procedure D()", "EndProcedure", "Procedure E()", "Procedure F()"}},
      {"the last procedure runs to the end of the source",
       Syntax::Strict,
       {"\xEF\xBB\xBFProcedure First()", "EndProcedure", "Procedure Open(a)", "  body", "",
        "  ; more"}},
      {"a macro's procedures are the macro's text",
       Syntax::PureBasic,
       {"Macro Make(n)", "  Procedure n()", "  Procedure Other()", "  EndProcedure", "EndMacro",
        "Procedure A()", "EndProcedure", "Macro M2 : Procedure X()", "EndMacro", "Procedure B()",
        "EndProcedure"}},
      {"module procedures are named after the module over every cut",
       Syntax::PureBasic,
       {"DeclareModule Stack", "  Procedure NotHere()", "EndDeclareModule", "Module Stack",
        "  Procedure Push(x)", "  EndProcedure", "  Procedure Pop()", "  EndProcedure", "EndModule",
        "Procedure Push(x)", "EndProcedure", "Module Queue", "\tprocedure.i Put(x)",
        "\tEndProcedure", "EndModule"}},
      {"parameters over several lines and shared lines",
       Syntax::PureBasic,
       {"Procedure A(a,", "           b, ; comment", "           c)",
        "EndProcedure : Procedure B()", "EndProcedure : x = 1", "Procedure C() : EndProcedure",
        "Procedure D(x |", "  y)"}},
      {"stops in several parts: the first one is the scan's",
       Syntax::PureBasic,
       {"Module M", "Procedure A()", "EndProcedure", "Procedure B()", "Procedure C()",
        "EndProcedure", "Procedure D()", "Procedure E()", "EndModule"}},
      {"a stop the part does not see from a fresh start",
       Syntax::PureBasic,
       {"Procedure A()", "Procedure Inner()", "EndProcedure", "Procedure B()", "EndProcedure"}},
  };
  for (const Case& row : cases) {
    const ProcedureCount expectedCount = OnePartCount(row.source, row.syntax);
    LineList lines;
    lines.Assign(row.source);
    for (const std::vector<std::size_t>& starts : CutsToTry(row.source, row.syntax)) {
      ScanParts parts;
      parts.starts = starts;
      parts.workers = 3;
      const ProcedureCount count = CountProceduresInParts(lines, row.syntax, parts);
      EXPECT_EQ(count.found, expectedCount.found) << row.what << ", " << starts.size() << " parts";
      EXPECT_EQ(count.stopped, expectedCount.stopped)
          << row.what << ", " << starts.size() << " parts";
    }
    for (const int target : {kScanIntoSource, kScanIntoLibrary}) {
      const std::vector<std::string> expected = Scan(row.source, row.syntax, target, nullptr);
      for (const std::vector<std::size_t>& starts : CutsToTry(row.source, row.syntax)) {
        std::string cuts;
        for (const std::size_t start : starts) cuts += " " + std::to_string(start);
        EXPECT_EQ(Scan(row.source, row.syntax, target, &starts), expected)
            << row.what << ", target " << target << ", parts from" << cuts;
      }
    }
  }
}

// A source large enough that ScanProcedures itself cuts it into parts, with
// modules and macros over the cuts and an unclosed procedure near its end.
Lines LargeSource(std::size_t procedures, bool withStop) {
  // Each procedure takes ten lines, so 9000 of them make 90000 lines plus 44 module and macro
  // lines. Modules run from P0 to P600 of each thousand, macros over the first 351 of each 700, so
  // the two overlap unevenly: Macro Q700 is still open when Module M1000 begins.
  Lines source;
  for (std::size_t i = 0; i < procedures; ++i) {
    const std::string name = "P" + std::to_string(i);
    if (i % 1000 == 0) source.push_back("Module M" + std::to_string(i));
    if (i % 700 == 0) source.push_back("Macro Q" + std::to_string(i));
    source.push_back("Procedure " + name + "(a, b)");
    for (int body = 0; body < 8; ++body) source.push_back("  x + " + std::to_string(body));
    source.push_back("EndProcedure");
    if (i % 700 == 350) source.push_back("EndMacro");
    if (i % 1000 == 600) source.push_back("EndModule");
    // With 9000 procedures this follows P8997, outside the macros and modules, and two more
    // procedures come after it, so the next heading finds it open. The sum avoids procedures - 3,
    // which would wrap around for an unsigned count below three.
    if (withStop && i + 3 == procedures) source.push_back("Procedure Unclosed()");
  }
  return source;
}

TEST(PartedScanTest, LargeSourcesInPartsGiveTheOneThreadScan) {
  for (const Syntax syntax : {Syntax::Strict, Syntax::PureBasic}) {
    for (const bool withStop : {false, true}) {
      const Lines source = LargeSource(9000, withStop);
      LineList lines;
      lines.Assign(source);
      const ScanParts parts = PartsForScan(lines, syntax);
      // The first part is left out because the source begins with "Module M0". The ten characters
      // compared include the space after the keyword, so a cut at "EndProcedure" or in a body
      // fails here.
      for (std::size_t i = 1; i < parts.starts.size(); ++i) {
        EXPECT_EQ(source[parts.starts[i]].substr(0, 10), "Procedure ") << parts.starts[i];
      }
      ProcedureList records;
      test::RecordingDialogs dialogs;
      const bool complete = ScanProcedures(lines, records, kScanIntoSource, dialogs, syntax);
      const std::string what = std::string(syntax == Syntax::Strict ? "strict" : "PureBasic") +
                               (withStop ? ", stop" : "");
      EXPECT_EQ(Outcome(lines, records, dialogs, complete),
                Scan(source, syntax, kScanIntoSource, nullptr))
          << what;
      const ProcedureCount count = CountProceduresInParts(lines, syntax, parts);
      EXPECT_EQ(count.found, records.Count()) << what;
      EXPECT_EQ(count.stopped, !complete) << what;
    }
  }
}

}  // namespace
}  // namespace quill
