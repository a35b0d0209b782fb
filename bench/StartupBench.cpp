// Start-up to the first wait of the event loop on the scripted toolkit.
#include <benchmark/benchmark.h>

#include "StartupMeasure.h"
#include "ui/scripted/ScriptedToolkit.h"

namespace quill::bench {
namespace {

void BM_StartupToFirstWait(benchmark::State& state) {
  MeasureStartup(state, [] {
    // Start-up shows no prompt here; any would be an error of the setup.
    return std::make_unique<ScriptedToolkit>([](const std::string&) {});
  });
}

BENCHMARK(BM_StartupToFirstWait)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace quill::bench
