// One keystroke in the search window on a library at the format's limit
// (32,767 records, 83 MB of code): the whole search over names, parameters,
// descriptions and code, beside `grep -c -i` over the same bytes in one file.
// A word that occurs nowhere is the worst case: every byte is looked at.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "library/ProcedureSearch.h"

namespace quill::bench {
namespace {

constexpr std::size_t kRecords = 32767;
constexpr int kGrepRuns = 5;

const ProcedureList& LimitLibrary() {
  static const ProcedureList library = [] {
    ProcedureList list;
    list.Assign(GenerateLibraryRecords(kRecords, 3));
    return list;
  }();
  return library;
}

// The searched fields of every record, one after the other, as grep reads them.
const std::string& SearchedBytesFile() {
  static const std::string path = [] {
    std::string bytes;
    for (const ProcedureRecord& record : LimitLibrary()) {
      bytes += record.Name + "\n" + record.Parameters + "\n" + record.Description + "\n";
      bytes += record.Code();
      bytes += "\n";
    }
    const std::string file = Scratch().File("searched.txt");
    WriteBytes(file, bytes);
    return file;
  }();
  return path;
}

std::size_t SearchedBytes() {
  std::size_t bytes = 0;
  for (const ProcedureRecord& record : LimitLibrary()) {
    bytes += record.Name.size() + record.Parameters.size() + record.Description.size() +
             record.Code().size();
  }
  return bytes;
}

// The median wall time of `grep -c -i word` over the file, in milliseconds,
// the process start included as a user of grep would wait for it.
double GrepMilliseconds(const std::string& word) {
  const std::string command =
      "LC_ALL=C grep -c -i '" + word + "' '" + SearchedBytesFile() + "' > /dev/null";
  std::vector<double> times;
  for (int run = 0; run <= kGrepRuns; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const auto end = std::chrono::steady_clock::now();
    if (status == -1) return -1;
    // The first run only warms the page cache.
    if (run > 0) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

void SearchKeystroke(benchmark::State& state, const std::string& query, bool compareWithGrep) {
  const ProcedureList& library = LimitLibrary();
  std::size_t hits = 0;
  for (auto _ : state) {
    const SearchResult found = SearchProcedures(library, query);
    hits = found.hits.size();
    benchmark::DoNotOptimize(found.hits.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(SearchedBytes()));
  state.counters["Hits"] = static_cast<double>(hits);
  state.counters["SearchedMB"] = Megabytes(SearchedBytes());
  if (!compareWithGrep) return;
  const auto start = std::chrono::steady_clock::now();
  SearchProcedures(library, query);
  const double ours =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  const double grep = GrepMilliseconds(query);
  state.counters["GrepMs"] = grep;
  state.counters["RatioToGrep"] = grep > 0 ? ours / grep : 0;
}

void BM_SearchAbsentWord(benchmark::State& state) {
  SearchKeystroke(state, "zqxv", true);
}
BENCHMARK(BM_SearchAbsentWord)->Unit(benchmark::kMillisecond)->UseRealTime();

// A common word: most records stop at their first field.
void BM_SearchCommonWord(benchmark::State& state) {
  SearchKeystroke(state, "proc", false);
}
BENCHMARK(BM_SearchCommonWord)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two words, the second found only in the code.
void BM_SearchTwoWords(benchmark::State& state) {
  SearchKeystroke(state, "e endif", false);
}
BENCHMARK(BM_SearchTwoWords)->Unit(benchmark::kMillisecond)->UseRealTime();

// The keystroke that makes "e endi" into "e endif": the search window looks
// only at what "e endi" found, each word from where it stood.
void BM_SearchNarrowingKeystroke(benchmark::State& state) {
  const ProcedureList& library = LimitLibrary();
  const SearchResult before = SearchProcedures(library, "e endi");
  if (!IsNarrowingOf("e endif", "e endi")) state.SkipWithError("not a narrowing");
  std::size_t hits = 0;
  for (auto _ : state) {
    const SearchResult found = NarrowSearch(library, "e endif", before);
    hits = found.hits.size();
    benchmark::DoNotOptimize(found.hits.data());
  }
  state.counters["Hits"] = static_cast<double>(hits);
  state.counters["Candidates"] = static_cast<double>(before.hits.size());
}
BENCHMARK(BM_SearchNarrowingKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quill::bench
