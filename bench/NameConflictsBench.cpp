// The duplicate-name pass that runs before every refresh of a list view, on a
// library at the format's limit, beside the literal quadratic walk.
#include <benchmark/benchmark.h>

#include <vector>

#include "SourceGenerator.h"
#include "library/NameConflicts.h"
#include "support/LiteralPivotWalk.h"

namespace quill::bench {
namespace {

constexpr std::size_t kRecords = 32767;

ProcedureList ListOfNames(const std::vector<std::string>& names) {
  std::vector<ProcedureRecord> records(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) records[i].Name = names[i];
  ProcedureList list;
  list.Assign(std::move(records));
  return list;
}

std::vector<std::string> NamesOf(const ProcedureList& list) {
  std::vector<std::string> names;
  names.reserve(list.Count());
  for (const ProcedureRecord& record : list) names.push_back(record.Name);
  return names;
}

NameMix MixOf(const benchmark::State& state) {
  return static_cast<NameMix>(state.range(0));
}

// Each iteration starts from the unresolved names again; the copy is not timed.
template <typename Pass>
void MeasurePass(benchmark::State& state, Pass pass) {
  const std::vector<std::string> names = GenerateNames(MixOf(state), kRecords, 7);
  for (auto _ : state) {
    state.PauseTiming();
    ProcedureList list = ListOfNames(names);
    state.ResumeTiming();

    pass(list);
    benchmark::DoNotOptimize(list);

    state.PauseTiming();
    list = ProcedureList();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kRecords));
}

void BM_ResolveDuplicateNames(benchmark::State& state) {
  {
    // Both passes must agree, or the comparison means nothing.
    const std::vector<std::string> names = GenerateNames(MixOf(state), kRecords, 7);
    ProcedureList fast = ListOfNames(names);
    ProcedureList literal = ListOfNames(names);
    ResolveDuplicateNames(fast);
    test::ResolveDuplicateNamesLiterally(literal);
    if (NamesOf(fast) != NamesOf(literal)) {
      state.SkipWithError("the fast pass and the literal walk disagree");
      return;
    }
  }
  MeasurePass(state, [](ProcedureList& list) { ResolveDuplicateNames(list); });
}

void BM_ResolveDuplicateNamesQuadratic(benchmark::State& state) {
  MeasurePass(state, [](ProcedureList& list) { test::ResolveDuplicateNamesLiterally(list); });
}

void NameMixes(benchmark::internal::Benchmark* benchmark) {
  benchmark->ArgName("mix")
      ->DenseRange(static_cast<int>(NameMix::AllDistinct), static_cast<int>(NameMix::NumericTails))
      ->Unit(benchmark::kMillisecond);
}

// mix: 0 all distinct, 1 ten percent duplicates, 2 all equal, 3 numeric tails.
BENCHMARK(BM_ResolveDuplicateNames)->Apply(NameMixes);
BENCHMARK(BM_ResolveDuplicateNamesQuadratic)->Apply(NameMixes)->Iterations(1);

}  // namespace
}  // namespace quill::bench
