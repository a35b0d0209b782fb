// The procedures that one library record needs, as ">>" asks for them: a
// library at the format's limit whose records call one another in chains.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "source/NeededProcedures.h"

namespace quill::bench {
namespace {

constexpr std::size_t kRecords = 32767;

std::string ProcedureName(std::size_t i) {
  return "Chain_" + std::to_string(i);
}

// A dozen lines of ordinary code: built-in calls, a comment and a string with
// brackets in them, and a call of the next record of its chain.
std::string CodeOf(std::size_t i, std::size_t chainLength) {
  std::string code = "Procedure.i " + ProcedureName(i) + "(*Item.Article, Count.i = 10)";
  code += "\r  Protected Result.i, Text$ = \"Item (\" + Str(Count) + \")\"";
  code += "\r  ; ask UpdateArticle() before anything else";
  code += "\r  If OpenWindow(0, 0, 0, 320, 200, Text$) And *Item\\Valid()";
  code += "\r    For n = 1 To Count";
  code += "\r      Result + Len(StringField(Text$, n, \",\"))";
  code += "\r    Next";
  if ((i + 1) % chainLength != 0)
    code += "\r    Result + " + ProcedureName(i + 1) + "(*Item, Count - 1)";
  code += "\r  EndIf";
  code += "\r  Debug LSet(Str(Result), 8)";
  code += "\r  ProcedureReturn Result";
  code += "\rEndProcedure";
  return code;
}

ProcedureList ChainedLibrary(std::size_t chainLength) {
  std::vector<ProcedureRecord> records(kRecords);
  for (std::size_t i = 0; i < kRecords; ++i) {
    records[i].Name = ProcedureName(i);
    records[i].SetCode(CodeOf(i, chainLength));
  }
  ProcedureList list;
  list.Assign(std::move(records));
  return list;
}

// A source of 2,000 procedures of its own, none of the chains'.
ProcedureList SourceProcedures() {
  std::vector<ProcedureRecord> records(2000);
  for (std::size_t i = 0; i < records.size(); ++i) {
    records[i].Name = "Own_" + std::to_string(i);
    records[i].SetCode("Procedure " + records[i].Name + "()\rEndProcedure");
  }
  ProcedureList list;
  list.Assign(std::move(records));
  return list;
}

// range(0): the length of each chain; the record asked about heads one.
void BM_FindNeededProcedures(benchmark::State& state) {
  const auto chainLength = static_cast<std::size_t>(state.range(0));
  const ProcedureList library = ChainedLibrary(chainLength);
  const ProcedureList source = SourceProcedures();
  for (auto _ : state) {
    NeededProcedures needed = FindNeededProcedures(library, 0, source);
    benchmark::DoNotOptimize(needed);
  }
  state.counters["needed"] =
      static_cast<double>(FindNeededProcedures(library, 0, source).inOrder.size());
}
BENCHMARK(BM_FindNeededProcedures)
    ->Arg(16)
    ->Arg(1024)
    ->Arg(kRecords)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quill::bench
