// Loads arbitrary bytes as a PureBasic source and scans them into both lists,
// and scans the same bytes as a file that is read, which must agree.
// The first input byte picks the read chunk size, so CR LF pairs and lines
// straddle the reader's chunk boundaries, the reading (strict or PureBasic),
// and how many lines the parts of a scan in parts hold, which must agree with
// the scan in one part.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "app/Session.h"
#include "source/ByteOrderMark.h"
#include "source/PartedScan.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceFileScan.h"
#include "source/SourceLines.h"

namespace quill::fuzz {
namespace {

constexpr std::string_view kSourceName = "input.pb";

bool IsCleanLine(const std::string& line) {
  return line.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

// A line as the scanner reads it: the first one without the byte order mark,
// which belongs to the file.
std::string_view ScannedLine(const LineList& lines, std::size_t index) {
  const std::string_view line = lines.At(index);
  return index == 0 ? WithoutByteOrderMark(line) : line;
}

std::string JoinedLines(const LineList& lines, std::int32_t startLine, std::int32_t lineCount) {
  std::string code;
  for (std::int32_t i = 0; i < lineCount; ++i) {
    if (i > 0) code += '\r';
    code += ScannedLine(lines, static_cast<std::size_t>(startLine - 1 + i));
  }
  return code;
}

// Every record stands where it says in SourceLines, in source order, without
// overlapping the one before it.
void CheckRecordsMatchLines(const ProcedureList& records, const LineList& lines, Syntax syntax) {
  std::int32_t nextFree = 1;
  for (const ProcedureRecord& record : records) {
    FUZZ_CHECK(HasConsistentLineCount(record));
    // In the PureBasic reading a line may end one record and begin the next,
    // which both then name as shared.
    FUZZ_CHECK(record.StartLine >= nextFree ||
               (syntax == Syntax::PureBasic && record.StartLine == nextFree - 1 &&
                record.SharedLine == record.StartLine));
    FUZZ_CHECK(record.LineCount >= 1);
    FUZZ_CHECK(static_cast<std::size_t>(record.StartLine - 1 + record.LineCount) <= lines.Count());
    FUZZ_CHECK(record.Code() == JoinedLines(lines, record.StartLine, record.LineCount));
    FUZZ_CHECK(syntax == Syntax::PureBasic ||
               IsOpeningLine(std::string(
                   ScannedLine(lines, static_cast<std::size_t>(record.StartLine - 1)))));
    FUZZ_CHECK(record.SharedLine == 0 || record.SharedLine == record.StartLine ||
               record.SharedLine == record.StartLine + record.LineCount - 1);
    FUZZ_CHECK(!record.Parameters.empty());
    nextFree = record.StartLine + record.LineCount;
  }
}

void CheckScanIntoSource(FuzzSession& run, const std::vector<std::string>& lines, Syntax syntax) {
  const bool complete = ScanProcedures(run.session.SourceLines, run.session.SourceProcedures,
                                       kScanIntoSource, run.session.dialogs, syntax);
  // The scan reads the lines and never changes them.
  FUZZ_CHECK(std::equal(lines.begin(), lines.end(), run.session.SourceLines.begin(),
                        run.session.SourceLines.end()));
  FUZZ_CHECK(run.dialogs.messages.size() == (complete ? 0u : 1u));
  CheckRecordsMatchLines(run.session.SourceProcedures, run.session.SourceLines, syntax);
}

// Scanning the file as it is read gives the records and the message of the
// scan over the loaded lines, with code and without.
void CheckFileScanAgrees(FuzzSession& run, Syntax syntax) {
  for (const bool withCode : {true, false}) {
    MessageLog dialogs;
    Session session(dialogs, run.files);
    session.ProgramDir = kProgramDir;
    std::vector<ProcedureRecord> found;
    const SourceFileScanResult result = ScanSourceFile(
        session.Env(), kSourceName, withCode,
        [&](const ProcedureRecord& record) { found.push_back(record); }, ReadingBy(syntax));
    FUZZ_CHECK(result.read == ReadStatus::Complete);
    FUZZ_CHECK(result.stopped == (run.dialogs.messages.size() == 1));
    FUZZ_CHECK(found.size() == run.session.SourceProcedures.Count());
    for (std::size_t i = 0; i < found.size(); ++i) {
      ProcedureRecord expected = run.session.SourceProcedures.At(i);
      expected.BlockFirstLine = 0;
      expected.BlockLineCount = 0;
      if (!withCode) expected.EditCode().clear();
      FUZZ_CHECK(found[i] == expected);
    }
    FUZZ_CHECK(dialogs.messages.size() == run.dialogs.messages.size());
    for (std::size_t i = 0; i < dialogs.messages.size(); ++i) {
      FUZZ_CHECK(dialogs.messages[i].title == run.dialogs.messages[i].title);
      FUZZ_CHECK(dialogs.messages[i].text == run.dialogs.messages[i].text);
    }
  }
}

// Everything a scan leaves behind: the records, the messages, the result,
// the current line and the current record.
struct ScanOutcome {
  std::vector<ProcedureRecord> records;
  std::vector<std::string> messages;
  bool complete = false;
  std::size_t currentLine = 0;
  std::ptrdiff_t currentRecord = 0;

  bool operator==(const ScanOutcome&) const = default;
};

// Scans the loaded lines into the source list or behind the sample library,
// in one part when `parts` is null.
ScanOutcome ScanOf(const LineList& loaded, int target, Syntax syntax, const ScanParts* parts) {
  LineList lines = loaded;
  ProcedureList records;
  if (target == kScanIntoLibrary) {
    records = ListOf(SampleLibrary());
    records.ResetPosition();
  }
  MessageLog dialogs;
  ScanOutcome outcome;
  outcome.complete = parts == nullptr
                         ? ScanProceduresInOnePart(lines, records, target, dialogs, syntax)
                         : ScanProceduresInParts(lines, records, target, dialogs, syntax, *parts);
  outcome.records = Records(records);
  for (const auto& message : dialogs.messages) {
    outcome.messages.push_back(message.title + "\n" + message.text);
  }
  outcome.currentLine = lines.CurrentPosition();
  outcome.currentRecord = records.CurrentIndex();
  return outcome;
}

// Cut into parts of `partLines` lines, and where PartStarts cuts it into
// parts of about two lines, the scan gives what it gives in one part, into
// either list, and counts what it finds.
void CheckPartedScanAgrees(const LineList& lines, Syntax syntax, std::size_t partLines) {
  ScanParts even;
  even.workers = 1;
  for (std::size_t start = partLines; start < lines.Count(); start += partLines) {
    even.starts.push_back(start);
  }
  ScanParts chosen;
  chosen.workers = 1;
  chosen.starts = PartStarts(lines, syntax, lines.Count() / 2 + 1);
  for (const int target : {kScanIntoSource, kScanIntoLibrary}) {
    const ScanOutcome whole = ScanOf(lines, target, syntax, nullptr);
    FUZZ_CHECK(ScanOf(lines, target, syntax, &even) == whole);
    FUZZ_CHECK(ScanOf(lines, target, syntax, &chosen) == whole);
    if (target == kScanIntoSource) {
      const ProcedureCount count{whole.records.size(), !whole.complete};
      FUZZ_CHECK(CountProceduresInParts(lines, syntax, even) == count);
      FUZZ_CHECK(CountProceduresInParts(lines, syntax, chosen) == count);
    }
  }
}

void CheckScanIntoLibrary(FuzzSession& run, Syntax syntax) {
  const auto before = SampleLibrary();
  run.session.LibraryProcedures = ListOf(before);
  run.session.LibraryProcedures.ResetPosition();
  run.dialogs.messages.clear();
  ScanProcedures(run.session.SourceLines, run.session.LibraryProcedures, kScanIntoLibrary,
                 run.session.dialogs, syntax);

  const auto after = Records(run.session.LibraryProcedures);
  FUZZ_CHECK(after.size() == before.size() + run.session.SourceProcedures.Count());
  FUZZ_CHECK(std::equal(before.begin(), before.end(), after.begin()));
  // The same lines give the same records whichever list they go into, apart
  // from where the source list keeps a record's block.
  for (std::size_t i = 0; i < run.session.SourceProcedures.Count(); ++i) {
    ProcedureRecord expected = run.session.SourceProcedures.At(i);
    expected.BlockFirstLine = 0;
    expected.BlockLineCount = 0;
    FUZZ_CHECK(after[before.size() + i] == expected);
  }
}

// A comment or nothing but blanks, as the settings block's lines are.
bool IsCommentOrBlank(std::string_view line) {
  const auto first = line.find_first_not_of(" \t");
  return first == std::string_view::npos || line[first] == ';';
}

// What WriteSource writes loads back as the same lines, up to the settings
// marker where it opens the trailing block of comments; a marker followed by
// code is written like any other line.
void CheckWriteLoadsBack(FuzzSession& run, const std::vector<std::string>& lines) {
  FUZZ_CHECK(WriteSource(run.session.SourceLines, run.session.Env(), "written.pb") == 1);
  FUZZ_CHECK(LoadSource(run.session.SourceLines, run.session.Env(), "written.pb") == 1);
  std::size_t commentTail = lines.size();
  while (commentTail > 0) {
    const std::string_view line = lines[commentTail - 1];
    if (!IsCommentOrBlank(commentTail == 1 ? WithoutByteOrderMark(line) : line)) break;
    --commentTail;
  }
  std::size_t cut = lines.size();
  for (std::size_t i = commentTail; i < lines.size(); ++i) {
    if (lines[i].starts_with(kSettingsMarker)) {
      cut = i;
      break;
    }
  }
  std::vector<std::string> expected(lines.begin(),
                                    lines.begin() + static_cast<std::ptrdiff_t>(cut));
  if (expected.empty()) expected.emplace_back();
  FUZZ_CHECK(std::equal(expected.begin(), expected.end(), run.session.SourceLines.begin(),
                        run.session.SourceLines.end()));
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quill;
  using namespace quill::fuzz;
  if (size == 0) return 0;
  const std::size_t chunk = std::size_t{1} + data[0] % 8;
  const Syntax syntax = (data[0] & 8) != 0 ? Syntax::PureBasic : Syntax::Strict;
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  FuzzSession run;
  run.files.readChunk = chunk;
  run.files.AddFile(std::string(kProgramDir) + std::string(kSourceName), bytes);
  FUZZ_CHECK(LoadSource(run.session.SourceLines, run.session.Env(), kSourceName) == 1);

  LineList whole;
  SplitSourceLines(bytes, whole);
  const std::vector<std::string> lines(run.session.SourceLines.begin(),
                                       run.session.SourceLines.end());
  FUZZ_CHECK(std::equal(lines.begin(), lines.end(), whole.begin(), whole.end()));
  FUZZ_CHECK(!lines.empty());
  FUZZ_CHECK(std::all_of(lines.begin(), lines.end(), IsCleanLine));
  FUZZ_CHECK(run.session.SourceLines.CurrentPosition() == lines.size());

  CheckScanIntoSource(run, lines, syntax);
  CheckFileScanAgrees(run, syntax);
  CheckScanIntoLibrary(run, syntax);
  CheckPartedScanAgrees(run.session.SourceLines, syntax, std::size_t{1} + data[0] / 16);
  CheckWriteLoadsBack(run, lines);
  CheckNoFileLeftBehind(run.files);
  return 0;
}
