// Loading and scanning a source file: the start-up path of every run and the
// whole of `quillstash-cli scan`.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <utility>

#include "BenchSupport.h"
#include "HeapTracker.h"
#include "SourceGenerator.h"
#include "app/Session.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill::bench {
namespace {

// The counts come from the generator, not from the scanner, which makes them independent figures
// to check a load or a scan against.
struct SourceFile {
  std::string path;
  std::size_t bytes = 0;
  std::size_t procedures = 0;
  std::size_t lines = 0;
};

// Each size and line end is generated and written once per run.
const SourceFile& GeneratedFile(std::size_t megabytes, LineEnd lineEnd) {
  // A std::map leaves its elements in place when others are added, so references returned earlier
  // stay valid while further sizes are generated.
  static std::map<std::pair<std::size_t, LineEnd>, SourceFile> files;
  const auto key = std::make_pair(megabytes, lineEnd);
  if (const auto found = files.find(key); found != files.end()) return found->second;

  SourceShape shape;
  // An argument of 10 asks for 10,485,760 bytes. Rates and ratios use the real size stored below,
  // not this target.
  shape.targetBytes = megabytes * 1024 * 1024;
  shape.lineEnd = lineEnd;
  // The CRLF and LF files of one size share a seed.
  shape.seed = megabytes;
  GeneratedSource source = GenerateSource(shape);
  SourceFile file;
  // Size and line end are both in the name, so that no file overwrites another: 10 and Lf give
  // "source-10-lf.pb".
  file.path = Scratch().File("source-" + std::to_string(megabytes) +
                             (lineEnd == LineEnd::CrLf ? "-crlf.pb" : "-lf.pb"));
  file.bytes = source.bytes.size();
  file.procedures = source.procedures;
  file.lines = source.lines;
  WriteBytes(file.path, source.bytes);
  return files.emplace(key, std::move(file)).first->second;
}

// Turns the two arguments set in SourceSizes into a file: {100, 0} is 100 MB with CRLF, {100, 1}
// the same size with LF.
const SourceFile& FileFor(const benchmark::State& state) {
  return GeneratedFile(static_cast<std::size_t>(state.range(0)),
                       state.range(1) == 0 ? LineEnd::CrLf : LineEnd::Lf);
}

std::unique_ptr<Session> FreshSession(SilentDialogs& dialogs) {
  auto session = std::make_unique<Session>(dialogs);
  session->ProgramDir = Scratch().Dir();
  return session;
}

// The scan runs only if the load returned 1, so false can mean that either step failed.
bool LoadAndScan(Session& session, const SourceFile& file) {
  return LoadSource(session.SourceLines, session.Env(), file.path) == 1 &&
         ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource,
                        session.dialogs);
}

// The peak is taken on a run of its own after the timed ones, so that the
// counting allocator never slows a timed run.
void ReportPeak(benchmark::State& state, const SourceFile& file, std::size_t peakBytes) {
  state.counters["PeakMB"] = Megabytes(peakBytes);
  state.counters["PeakPerFileByte"] =
      static_cast<double>(peakBytes) / static_cast<double>(file.bytes);
}

void BM_LoadAndScan(benchmark::State& state) {
  const SourceFile& file = FileFor(state);
  SilentDialogs dialogs;
  for (auto _ : state) {
    state.PauseTiming();
    // A new session for each pass means that no load meets lines or procedures of the last one.
    // Creating it here and destroying it below both stay untimed.
    auto session = FreshSession(dialogs);
    state.ResumeTiming();

    const bool complete = LoadAndScan(*session, file);

    state.PauseTiming();
    if (!complete || session->SourceProcedures.Count() != file.procedures) {
      state.SkipWithError("the scan did not find every generated procedure");
    }
    session.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));
  state.counters["Lines"] = static_cast<double>(file.lines);
  state.counters["Procedures"] = static_cast<double>(file.procedures);

  // The session is made before HeapPeak, so the blocks it allocates on creation stay out of the
  // count. This peak covers loading and scanning together.
  auto session = FreshSession(dialogs);
  HeapPeak peak;
  LoadAndScan(*session, file);
  ReportPeak(state, file, peak.BytesAdded());
}

void BM_LoadSource(benchmark::State& state) {
  const SourceFile& file = FileFor(state);
  SilentDialogs dialogs;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = FreshSession(dialogs);
    state.ResumeTiming();

    LoadSource(session->SourceLines, session->Env(), file.path);

    state.PauseTiming();
    // Nothing is scanned here, so the generator's line count is what shows that the load was
    // whole.
    if (session->SourceLines.Count() != file.lines) state.SkipWithError("wrong line count");
    session.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));

  auto session = FreshSession(dialogs);
  HeapPeak peak;
  LoadSource(session->SourceLines, session->Env(), file.path);
  ReportPeak(state, file, peak.BytesAdded());
}

// The source is loaded once, outside the timing, and the same lines are scanned on every pass into
// an emptied list, so the time is that of the scan alone.
void ScanProceduresBy(benchmark::State& state, Syntax syntax) {
  const SourceFile& file = FileFor(state);
  SilentDialogs dialogs;
  auto session = FreshSession(dialogs);
  LoadSource(session->SourceLines, session->Env(), file.path);
  for (auto _ : state) {
    state.PauseTiming();
    session->SourceProcedures.Clear();
    state.ResumeTiming();

    ScanProcedures(session->SourceLines, session->SourceProcedures, kScanIntoSource,
                   session->dialogs, syntax);
  }
  // This looks at the last pass only; because the list is cleared before each pass, counts do not
  // add up from one to the next.
  if (session->SourceProcedures.Count() != file.procedures) {
    state.SkipWithError("the scan did not find every generated procedure");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));

  // Emptied before the counting starts, since freeing the last pass's records under HeapPeak would
  // lower the peak. The lines were loaded earlier and are not in it either, unlike in
  // BM_LoadAndScan.
  session->SourceProcedures.Clear();
  HeapPeak peak;
  ScanProcedures(session->SourceLines, session->SourceProcedures, kScanIntoSource, session->dialogs,
                 syntax);
  ReportPeak(state, file, peak.BytesAdded());
}

void BM_ScanProcedures(benchmark::State& state) {
  ScanProceduresBy(state, Syntax::Strict);
}

// The same generated sources by the PureBasic reading, which looks at every
// line that may hold a keyword or a ":".
void BM_ScanProceduresPureBasic(benchmark::State& state) {
  ScanProceduresBy(state, Syntax::PureBasic);
}

// Three sizes by two line ends make six runs of each benchmark. The files come from the map in
// GeneratedFile, so the four benchmarks share the same six.
void SourceSizes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgNames({"MB", "lf"})
      ->ArgsProduct({{1, 10, 100}, {0, 1}})
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime();
}

BENCHMARK(BM_LoadAndScan)->Apply(SourceSizes);
BENCHMARK(BM_LoadSource)->Apply(SourceSizes);
BENCHMARK(BM_ScanProcedures)->Apply(SourceSizes);
BENCHMARK(BM_ScanProceduresPureBasic)->Apply(SourceSizes);

}  // namespace
}  // namespace quill::bench
