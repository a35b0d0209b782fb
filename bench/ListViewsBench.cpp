// Refreshing both list views with a library at the format's limit and a large
// source list, on the scripted toolkit: the program's own share of the work.
#include <benchmark/benchmark.h>

#include "SourceGenerator.h"
#include "UiBenchSupport.h"
#include "library/ListMask.h"
#include "ui/ControlIds.h"
#include "ui/ListViews.h"

namespace quill::bench {
namespace {

constexpr std::size_t kLibraryRecords = 32767;
constexpr std::size_t kSourceRecords = 5000;

void BM_RefreshListViewsScripted(benchmark::State& state) {
  ScriptedProgram program;
  program.session.LibraryProcedures.Assign(GenerateLibraryRecords(kLibraryRecords, 3));
  program.session.SourceProcedures.Assign(GenerateSourceRecords(kSourceRecords, 5));
  for (auto _ : state) RefreshListViews(program.ui, kBothMask);

  if (program.toolkit.Control(LibraryListView).RowCount() != static_cast<int>(kLibraryRecords) ||
      program.toolkit.Control(SourceListView).RowCount() != static_cast<int>(kSourceRecords + 1)) {
    state.SkipWithError("the views do not show every record");
  }
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kLibraryRecords + kSourceRecords));
}

BENCHMARK(BM_RefreshListViewsScripted)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quill::bench
