// What the desktop program does with the source's bytes at start-up between
// the read (ReadBench.cpp) and the scan: the cut into lines in place, on a
// source as bench/desktop makes it (20,000 procedures of 60 to 240 lines,
// some 75 MB).
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "app/ExternalChange.h"
#include "app/Session.h"

namespace quill::bench {
namespace {

const std::string& DesktopSource(LineEnd lineEnd) {
  static std::map<LineEnd, std::string> sources;
  if (const auto found = sources.find(lineEnd); found != sources.end()) return found->second;
  SourceShape shape;
  shape.procedureCount = 20'000;
  shape.minProcedureLines = 60;
  shape.maxProcedureLines = 240;
  shape.lineEnd = lineEnd;
  shape.seed = 100;
  return sources.emplace(lineEnd, GenerateSource(shape).bytes).first->second;
}

LineEnd LineEndOf(const benchmark::State& state) {
  return state.range(0) == 0 ? LineEnd::CrLf : LineEnd::Lf;
}

// SplitWatchedSource on bytes just read: the copy that stands for the read is
// made outside the timed part, so its pages are touched as the read's are.
void BM_SplitWatchedSource(benchmark::State& state) {
  const std::string& source = DesktopSource(LineEndOf(state));
  SilentDialogs dialogs;
  for (auto _ : state) {
    state.PauseTiming();
    auto session = std::make_unique<Session>(dialogs);
    std::string bytes = source;
    state.ResumeTiming();

    SplitWatchedSource(*session, std::move(bytes));

    state.PauseTiming();
    session.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(source.size()));
}

void LineEnds(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("lf")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_SplitWatchedSource)->Apply(LineEnds);

}  // namespace
}  // namespace quill::bench
