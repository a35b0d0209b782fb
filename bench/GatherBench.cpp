// What `quillstash-cli import` does with a source of 32,767 small procedures,
// without the disk: the file scanned as it is read, each procedure gathered
// into the list's bytes, the names made unique and the file's bytes produced.
// Beside it the scan alone, which `quillstash-cli scan` runs, so that the two
// compare without the sync of the saved list and the process around them.
// Argument 0: every procedure named differently; 1: 993 names, 33 procedures
// each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "app/Session.h"
#include "library/EncodedProcedureList.h"
#include "source/SourceFileScan.h"

namespace quill::bench {
namespace {

constexpr std::size_t kProcedures = 32767;
constexpr std::size_t kRepeatedNames = 993;

const std::string& SmallProceduresFile(bool repeatedNames) {
  static const auto write = [](bool repeated) {
    SourceShape shape;
    shape.procedureCount = kProcedures;
    shape.minProcedureLines = 3;
    shape.maxProcedureLines = 8;
    shape.seed = 7;
    shape.distinctNames = repeated ? kRepeatedNames : 0;
    const std::string path = Scratch().File(repeated ? "small-repeated.pb" : "small.pb");
    WriteBytes(path, GenerateSource(shape).bytes);
    return path;
  };
  static const std::string distinct = write(false);
  static const std::string repeated = write(true);
  return repeatedNames ? repeated : distinct;
}

void BM_ScanSmallProcedures(benchmark::State& state) {
  const std::string& file = SmallProceduresFile(state.range(0) != 0);
  SilentDialogs dialogs;
  Session session(dialogs);
  std::size_t found = 0;
  for (auto _ : state) {
    found = 0;
    ScanSourceFile(session.Env(), file, false, [&found](const ProcedureRecord&) { ++found; });
  }
  if (found != kProcedures) state.SkipWithError("the scan missed procedures");
}

void BM_GatherSmallProcedures(benchmark::State& state) {
  const std::string& file = SmallProceduresFile(state.range(0) != 0);
  SilentDialogs dialogs;
  Session session(dialogs);
  std::uint64_t bytes = 0;
  for (auto _ : state) {
    EncodedProcedureList list;
    ScanSourceFile(session.Env(), file, true,
                   [&list](const ProcedureRecord& record) { list.Add(record); });
    list.ResolveDuplicateNames();
    bytes = 0;
    list.Encode([&bytes](std::string_view piece) { bytes += piece.size(); });
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["ListBytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_ScanSmallProcedures)
    ->ArgName("repeated")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GatherSmallProcedures)
    ->ArgName("repeated")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace quill::bench
