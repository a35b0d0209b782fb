// "Importieren" of 1,000 source files of 300 lines each into the library,
// through the button's handler.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "UiBenchSupport.h"
#include "ui/FileActions.h"

namespace quill::bench {
namespace {

// With 300 lines each, one import reads 300,000 generated lines.
constexpr std::size_t kFiles = 1000;
constexpr std::size_t kLinesPerFile = 300;

struct ImportFiles {
  std::string list;  // the full paths joined by ";", as the field holds them
  std::size_t procedures = 0;
  std::size_t bytes = 0;
};

// The lambda runs on the first call, so the files are written once and later calls return the same
// object. That first call comes before the benchmark's loop, which keeps generating and writing
// out of the timing.
const ImportFiles& Files() {
  static const ImportFiles files = [] {
    ImportFiles made;
    const std::string folder = Scratch().File("import");
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < kFiles; ++i) {
      SourceShape shape;
      shape.lineCount = kLinesPerFile;
      // Seeds run from 1000 to 1999, a different one for each file.
      shape.seed = 1000 + i;
      const GeneratedSource source = GenerateSource(shape);
      const std::string path = folder + "/part" + std::to_string(i) + ".pb";
      WriteBytes(path, source.bytes);
      // The separator goes in only before a second or later path, so two files give "a;b" with no
      // empty entry at either end.
      if (!made.list.empty()) made.list += ';';
      made.list += path;
      made.procedures += source.procedures;
      made.bytes += source.bytes.size();
    }
    return made;
  }();
  return files;
}

void BM_ImportThousandFiles(benchmark::State& state) {
  const ImportFiles& files = Files();
  for (auto _ : state) {
    // Each pass gets a new program, built with the clock stopped, so no import meets procedures
    // left by the last one; the count check below depends on that.
    state.PauseTiming();
    auto program = std::make_unique<ScriptedProgram>();
    program->session.SourcePath = Scratch().File("elsewhere/current.pb");
    program->session.SourceLines.AddAfterCurrent("; the source being worked on");
    program->session.ImportFilesText = files.list;
    state.ResumeTiming();

    ImportSourceFiles(program->ui);

    state.PauseTiming();
    if (program->session.LibraryProcedures.Count() != files.procedures) {
      state.SkipWithError("the import missed procedures");
    }
    // Freeing the imported library is kept out of the timing too.
    program.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.bytes));
  state.counters["Procedures"] = static_cast<double>(files.procedures);
}

BENCHMARK(BM_ImportThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quill::bench
