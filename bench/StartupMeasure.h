#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>

#include "ui/Toolkit.h"

namespace quill::bench {

// Start-up to the first wait of the event loop, with a library at the
// format's limit and a 10 MB source, on the toolkit that `makeToolkit` gives
// (one per run; it is also the run's Dialogs). Each iteration's time is the
// start-up alone; the counters give the time of loading and scanning the same
// two files alone and the ratio of the two.
void MeasureStartup(benchmark::State& state,
                    const std::function<std::unique_ptr<Toolkit>()>& makeToolkit);

}  // namespace quill::bench
