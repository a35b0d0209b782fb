// Reading and writing a procedure-list file at the format's limit: 32,767
// records, names of 8 to 40 bytes, codes of 1 to 4 KB, half with descriptions.
#include <benchmark/benchmark.h>

#include <memory>

#include "BenchSupport.h"
#include "HeapTracker.h"
#include "SourceGenerator.h"
#include "app/Session.h"
#include "library/ProcedureListFile.h"

namespace quill::bench {
namespace {

constexpr std::size_t kRecords = 32767;

// Generated on the first call and shared by the benchmarks below. Being const, the vector cannot
// be emptied by a move when it is passed to Assign, so later callers get the same records.
const std::vector<ProcedureRecord>& LimitRecords() {
  static const std::vector<ProcedureRecord> records = GenerateLibraryRecords(kRecords, 3);
  return records;
}

struct LimitFile {
  std::string path;
  std::size_t bytes = 0;
};

// Encoded and written directly, not through SaveProcedureList, so loading does not depend on the
// save path. The save and encode benchmarks ask only for its size, after their loops, so building
// it there costs no timed run.
const LimitFile& SavedLimitFile() {
  static const LimitFile file = [] {
    ProcedureList library;
    library.Assign(LimitRecords());
    LimitFile saved;
    saved.path = Scratch().File("limit.proc");
    const std::string bytes = EncodeProcedureList(library);
    saved.bytes = bytes.size();
    WriteBytes(saved.path, bytes);
    return saved;
  }();
  return file;
}

void BM_LoadProcedureList(benchmark::State& state) {
  const LimitFile& file = SavedLimitFile();
  SilentDialogs dialogs;
  Session session(dialogs);
  session.ProgramDir = Scratch().Dir();
  for (auto _ : state) {
    state.PauseTiming();
    // Records from the previous pass are released off the clock, so each timed load starts with an
    // empty list.
    session.LibraryProcedures.Clear();
    state.ResumeTiming();

    const int loaded = LoadProcedureList(session.LibraryProcedures, session.Env(), file.path, 1);

    state.PauseTiming();
    if (loaded != 1 || session.LibraryProcedures.Count() != kRecords) {
      state.SkipWithError("the library did not load whole");
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(file.bytes));
  state.counters["FileMB"] = Megabytes(file.bytes);

  // The list is emptied before HeapPeak exists: old blocks freed during the measurement would be
  // subtracted and make the peak too low. Coming after the loop, the counting does not slow the
  // timed loads.
  session.LibraryProcedures.Clear();
  HeapPeak peak;
  LoadProcedureList(session.LibraryProcedures, session.Env(), file.path, 1);
  // Heap bytes needed per byte of file: a peak of 120 MB for an 80 MB file gives 1.5.
  state.counters["PeakPerFileByte"] =
      static_cast<double>(peak.BytesAdded()) / static_cast<double>(file.bytes);
}

// The whole save as the user waits for it: encoding, the temporary file, its
// sync to the disk and the rename.
void BM_SaveProcedureList(benchmark::State& state) {
  SilentDialogs dialogs;
  Session session(dialogs);
  session.ProgramDir = Scratch().Dir();
  session.LibraryProcedures.Assign(LimitRecords());
  const std::string path = Scratch().File("saved.proc");
  for (auto _ : state) {
    if (SaveProcedureList(session.LibraryProcedures, session.Env(), path) != 1)
      state.SkipWithError("the save failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SavedLimitFile().bytes));
}

// The same without the disk: what the program itself spends.
void BM_EncodeProcedureList(benchmark::State& state) {
  ProcedureList library;
  library.Assign(LimitRecords());
  for (auto _ : state) {
    // The limit check is timed along with the encoding; DoNotOptimize keeps the compiler from
    // dropping results that nothing else uses.
    benchmark::DoNotOptimize(ProcedureListLimitViolation(library));
    benchmark::DoNotOptimize(EncodeProcedureList(library));
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SavedLimitFile().bytes));
}

BENCHMARK(BM_LoadProcedureList)->Unit(benchmark::kMillisecond)->UseRealTime();
// Wall time matters most here, since waiting for the disk uses no processor time and would
// otherwise be missing from the figure.
BENCHMARK(BM_SaveProcedureList)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_EncodeProcedureList)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quill::bench
