// "Importieren" of 1,000 source files of 300 lines each into the library.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "library/NameConflicts.h"
#include "shell/Session.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill::bench {
namespace {

constexpr std::size_t kFiles = 1000;
constexpr std::size_t kLinesPerFile = 300;

struct ImportFiles {
  std::vector<std::string> paths;
  std::size_t procedures = 0;
  std::size_t bytes = 0;
};

const ImportFiles& Files() {
  static const ImportFiles files = [] {
    ImportFiles made;
    const std::string folder = Scratch().File("import");
    std::filesystem::create_directories(folder);
    for (std::size_t i = 0; i < kFiles; ++i) {
      SourceShape shape;
      shape.lineCount = kLinesPerFile;
      shape.seed = 1000 + i;
      const GeneratedSource source = GenerateSource(shape);
      made.paths.push_back(folder + "/part" + std::to_string(i) + ".pb");
      made.procedures += source.procedures;
      made.bytes += source.bytes.size();
      WriteBytes(made.paths.back(), source.bytes);
    }
    return made;
  }();
  return files;
}

// The import handler's steps: park the current source in the holding file,
// load and scan each file into the library, load the source back, then the
// refresh's name pass over the library.
void ImportAsTheHandlerDoes(Session& session, const ImportFiles& files) {
  const std::string holding = session.ProgramDir + "current";
  WriteSource(session, holding);
  for (const std::string& path : files.paths) {
    if (LoadSource(session, path) == 1) ScanProcedures(session, kScanIntoLibrary);
  }
  LoadSource(session, holding);
  ResolveDuplicateNames(session, kLibraryMask);
}

void BM_ImportThousandFiles(benchmark::State& state) {
  const ImportFiles& files = Files();
  SilentDialogs dialogs;
  for (auto _ : state) {
    state.PauseTiming();
    Session session(dialogs);
    session.ProgramDir = Scratch().Dir();
    session.SourceLines.AddAfterCurrent("; the source being worked on");
    state.ResumeTiming();

    ImportAsTheHandlerDoes(session, files);

    state.PauseTiming();
    if (session.LibraryProcedures.Count() != files.procedures) {
      state.SkipWithError("the import missed procedures");
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(files.bytes));
  state.counters["Procedures"] = static_cast<double>(files.procedures);
}

BENCHMARK(BM_ImportThousandFiles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace quill::bench
