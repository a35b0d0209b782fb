// Refreshing both list views with a library at the format's limit and a large
// source list on the Qt backend, offscreen unless a platform is chosen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>

#include "SourceGenerator.h"
#include "StartupMeasure.h"
#include "app/Session.h"
#include "library/ListMask.h"
#include "ui/ControlIds.h"
#include "ui/ListViews.h"
#include "ui/MainWindow.h"
#include "ui/UiContext.h"
#include "ui/qt/QtToolkit.h"

namespace quill::bench {
namespace {

constexpr std::size_t kLibraryRecords = 32767;
constexpr std::size_t kSourceRecords = 5000;

struct QtProgram {
  QtProgram() : session(toolkit), ui{session, toolkit} {
    OpenMainWindow(ui);
    session.LibraryProcedures.Assign(GenerateLibraryRecords(kLibraryRecords, 3));
    session.SourceProcedures.Assign(GenerateSourceRecords(kSourceRecords, 5));
  }

  QtToolkit toolkit;
  Session session;
  UiContext ui;
};

bool ShowsEveryRecord(QtToolkit& toolkit) {
  return toolkit.RowCount(LibraryListView) == static_cast<int>(kLibraryRecords) &&
         toolkit.RowCount(SourceListView) == static_cast<int>(kSourceRecords + 1);
}

// The call itself, as the handler that ends with it waits for it.
void BM_RefreshListViewsQt(benchmark::State& state) {
  QtProgram program;
  for (auto _ : state) RefreshListViews(program.ui, kBothMask);
  if (!ShowsEveryRecord(program.toolkit)) state.SkipWithError("the views lack records");
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kLibraryRecords + kSourceRecords));
}

// The call and the events it leaves behind (layout and painting of the
// visible rows), until the user sees the new rows.
void BM_RefreshListViewsQtShown(benchmark::State& state) {
  QtProgram program;
  QApplication::processEvents();
  for (auto _ : state) {
    RefreshListViews(program.ui, kBothMask);
    QApplication::processEvents();
  }
  if (!ShowsEveryRecord(program.toolkit)) state.SkipWithError("the views lack records");
  state.SetItemsProcessed(state.iterations() *
                          static_cast<std::int64_t>(kLibraryRecords + kSourceRecords));
}

// Start-up to the first wait as the desktop program runs it.
void BM_StartupToFirstWaitQt(benchmark::State& state) {
  MeasureStartup(state, [] { return std::make_unique<QtToolkit>(); });
}

BENCHMARK(BM_RefreshListViewsQt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefreshListViewsQtShown)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartupToFirstWaitQt)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace quill::bench

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
