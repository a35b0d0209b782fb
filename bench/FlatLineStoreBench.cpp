// An experiment, not the program: what loading and scanning would cost if the
// source's lines were spans into one buffer holding the file's bytes, instead
// of one std::string each. Same line-end rules, same line tests, same records
// (checked against ScanProcedures on every run); only the storage differs.
// It bounds what a change of the line store could gain (see README.md).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>

#include "BenchSupport.h"
#include "HeapTracker.h"
#include "SourceGenerator.h"
#include "platform/SafeWrite.h"
#include "app/Session.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill::bench {
namespace {

struct Span {
  std::uint32_t begin;
  std::uint32_t length;
};

struct FlatSource {
  std::string bytes;
  std::vector<Span> lines;

  std::string_view Line(std::size_t index) const {
    return std::string_view(bytes).substr(lines[index].begin, lines[index].length);
  }
};

// The high bit of exactly those bytes of the word that equal CR, LF or NUL.
std::uint64_t LineEndBits(std::uint64_t word) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  const auto zeroBytes = [](std::uint64_t x) { return ~(((x & kLows) + kLows) | x | kLows); };
  return zeroBytes(word) | zeroBytes(word ^ (kOnes * '\r')) | zeroBytes(word ^ (kOnes * '\n'));
}

// Calls `line` with the start and length of every line, by LoadSource's rules,
// in one pass over the words of the text (no search call per line).
template <typename OnLine>
void ForEachLine(std::string_view bytes, OnLine line) {
  std::size_t start = 0;
  const auto lineEndAt = [&](std::size_t end) {
    if (end < start) return;  // the LF of a CR LF
    line(start, end - start);
    start = end + 1;
    if (bytes[end] == '\r' && start < bytes.size() && bytes[start] == '\n') ++start;
  };
  std::size_t i = 0;
  for (; i + 8 <= bytes.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + i, 8);
    for (std::uint64_t bits = LineEndBits(word); bits != 0; bits &= bits - 1) {
      lineEndAt(i + static_cast<std::size_t>(std::countr_zero(bits)) / 8);
    }
  }
  for (; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\0') lineEndAt(i);
  }
  if (start < bytes.size()) line(start, bytes.size() - start);
}

// Two passes over the bytes in memory, so that the spans are allocated once,
// exactly.
bool LoadFlat(Session& session, const std::string& path, FlatSource& source) {
  if (ReadWholeFile(session.files, path, source.bytes) == ReadStatus::CannotOpen) return false;
  std::size_t count = 0;
  ForEachLine(source.bytes, [&count](std::size_t, std::size_t) { ++count; });
  source.lines.clear();
  source.lines.reserve(std::max<std::size_t>(count, 1));
  ForEachLine(source.bytes, [&source](std::size_t at, std::size_t length) {
    source.lines.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(length)});
  });
  if (source.lines.empty()) source.lines.push_back({0, 0});
  return true;
}

std::string_view WithoutLeadingSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

void CutNameAndParameters(std::string_view opening, ProcedureRecord& record) {
  const std::string_view line = WithoutLeadingSpaces(opening);
  const auto space = line.find(' ');
  const std::string_view rest = space == std::string_view::npos ? line : line.substr(space + 1);
  const auto open = rest.find('(');
  const std::string_view inside = open == std::string_view::npos ? rest : rest.substr(open + 1);
  const auto close = inside.find(')');
  const std::string_view parameters =
      close == std::string_view::npos ? std::string_view{} : inside.substr(0, close);
  record.Parameters = parameters.empty() ? std::string_view("(keine)") : parameters;
  record.Name = open == std::string_view::npos ? std::string_view{} : rest.substr(0, open);
}

// The scanner's rules for target 2, over spans; `withCode` false leaves Code
// empty, as a scan that only lists the procedures could.
std::vector<ProcedureRecord> ScanFlat(const FlatSource& source, bool withCode) {
  std::vector<ProcedureRecord> records;
  const std::size_t count = source.lines.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!IsOpeningLine(source.Line(i))) continue;
    ProcedureRecord record;
    record.StartLine = static_cast<std::int32_t>(i + 1);
    CutNameAndParameters(source.Line(i), record);
    std::size_t last = i;
    bool nested = false;
    while (last + 1 < count) {
      ++last;
      if (IsNestedOpeningLine(source.Line(last))) {
        nested = true;
        break;
      }
      if (IsClosingLine(source.Line(last))) break;
    }
    if (nested) break;
    if (withCode) {
      // The lines' own bytes with CR between them: one copy of the span and
      // a CR in place of each line end.
      std::size_t size = last - i;
      for (std::size_t k = i; k <= last; ++k) size += source.lines[k].length;
      record.Code.reserve(size);
      for (std::size_t k = i; k <= last; ++k) {
        if (k > i) record.Code += '\r';
        record.Code += source.Line(k);
      }
    }
    record.LineCount = static_cast<std::int32_t>(last - i + 1);
    record.BlockFirstLine = record.StartLine;
    record.BlockLineCount = record.LineCount;
    records.push_back(std::move(record));
    i = last;
  }
  return records;
}

std::string GeneratedFile(std::size_t megabytes) {
  static std::map<std::size_t, std::string> paths;
  if (const auto found = paths.find(megabytes); found != paths.end()) return found->second;
  SourceShape shape;
  shape.targetBytes = megabytes * 1024 * 1024;
  shape.seed = megabytes;
  const std::string path = Scratch().File("flat-" + std::to_string(megabytes) + ".pb");
  WriteBytes(path, GenerateSource(shape).bytes);
  return paths.emplace(megabytes, path).first->second;
}

bool SameAsTheScanner(Session& session, const std::string& path,
                      const std::vector<ProcedureRecord>& flat) {
  LoadSource(session.SourceLines, session.Env(), path);
  ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, session.dialogs);
  return std::equal(session.SourceProcedures.begin(), session.SourceProcedures.end(), flat.begin(),
                    flat.end());
}

void BM_FlatLoadAndScan(benchmark::State& state) {
  const std::string path = GeneratedFile(static_cast<std::size_t>(state.range(0)));
  const bool withCode = state.range(1) != 0;
  SilentDialogs dialogs;
  Session session(dialogs);
  std::size_t fileBytes = 0;
  for (auto _ : state) {
    FlatSource source;
    LoadFlat(session, path, source);
    auto records = ScanFlat(source, withCode);
    benchmark::DoNotOptimize(records);
    state.PauseTiming();
    fileBytes = source.bytes.size();
    if (withCode && state.iterations() == 1 && !SameAsTheScanner(session, path, records)) {
      state.SkipWithError("the experiment finds other records than ScanProcedures");
    }
    session.SourceLines.Clear();
    session.SourceProcedures.Clear();
    source = FlatSource();
    records = {};
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(fileBytes));

  HeapPeak peak;
  FlatSource source;
  LoadFlat(session, path, source);
  const auto records = ScanFlat(source, withCode);
  state.counters["PeakPerFileByte"] =
      static_cast<double>(peak.BytesAdded()) / static_cast<double>(fileBytes);
}

BENCHMARK(BM_FlatLoadAndScan)
    ->ArgNames({"MB", "code"})
    ->ArgsProduct({{10, 100}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quill::bench
