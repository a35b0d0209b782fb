// Reading a whole file into fresh memory, as the desktop program's start
// reads its source: the bytes alone, and with the fingerprint and the NUL
// check that go with them.
#include <benchmark/benchmark.h>

#include <string>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "app/ExternalChange.h"
#include "app/Session.h"
#include "platform/InputReader.h"

namespace quill::bench {
namespace {

struct ReadFile {
  std::string path;
  std::size_t bytes = 0;
};

// A source of the desktop benchmark's size (20,000 procedures, some 75 MB).
const ReadFile& StartSource() {
  static const ReadFile file = [] {
    SourceShape shape;
    shape.procedureCount = 20000;
    shape.minProcedureLines = 60;
    shape.maxProcedureLines = 240;
    shape.seed = 100;
    const GeneratedSource source = GenerateSource(shape);
    ReadFile made{Scratch().File("start-source.pb"), source.bytes.size()};
    WriteBytes(made.path, source.bytes);
    return made;
  }();
  return file;
}

void BM_ReadWholeFile(benchmark::State& state) {
  const ReadFile& file = StartSource();
  for (auto _ : state) {
    std::string bytes;
    if (ReadWholeFile(RealFiles(), file.path, bytes) != ReadStatus::Complete ||
        bytes.size() != file.bytes) {
      state.SkipWithError("the file did not read whole");
    }
    // Handing the memory back is no part of the read.
    state.PauseTiming();
    bytes = std::string();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));
  state.counters["FileMB"] = Megabytes(file.bytes);
}

void BM_ReadWatchedSource(benchmark::State& state) {
  const ReadFile& file = StartSource();
  SilentDialogs dialogs;
  Session session(dialogs);
  session.ProgramDir = Scratch().Dir();
  session.SourcePath = file.path;
  for (auto _ : state) {
    std::string bytes;
    if (ReadWatchedSource(session, bytes) != ReadStatus::Complete || bytes.size() != file.bytes) {
      state.SkipWithError("the source did not read whole");
    }
    state.PauseTiming();
    bytes = std::string();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));
}

BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadWatchedSource)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quill::bench
