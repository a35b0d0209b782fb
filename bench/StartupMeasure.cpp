/*
 * Times the program's start-up on generated files and compares it with loading the same files
 * alone. Files makes the library and the source once, before the first iteration. MeasureStartup
 * then runs the program through InstantInterface, whose event loop records when it was entered,
 * and reports the span up to that moment. The source is restored before the start-up and again
 * before the plain load, so both read the same bytes.
 */
#include "StartupMeasure.h"

#include <chrono>
#include <filesystem>

#include "BenchSupport.h"
#include "SourceGenerator.h"
#include "app/Session.h"
#include "app/Startup.h"
#include "app/UserInterface.h"
#include "library/ProcedureListFile.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "ui/MainUserInterface.h"

namespace quill::bench {
namespace {

using Clock = std::chrono::steady_clock;

// The program's user interface, except that its event loop notes when it was
// entered and returns at once, which closes the program.
class InstantInterface final : public UserInterface {
 public:
  InstantInterface(Session& session, Toolkit& toolkit) : real_(session, toolkit) {}
  bool PrepareMainWindow() override { return real_.PrepareMainWindow(); }
  void RefreshListViews(int listMask) override { real_.RefreshListViews(listMask); }
  void ShowMainWindow() override { real_.ShowMainWindow(); }
  void RunEventLoop() override { firstWait = Clock::now(); }
  void CloseAllWindows() override { real_.CloseAllWindows(); }

  // Set only by RunEventLoop, so read it after RunQuillstash has returned.
  Clock::time_point firstWait;

 private:
  MainUserInterface real_;
};

struct StartupFiles {
  std::string folder;  // the program's folder, holding the library
  std::string pristineSource;
  // Only a path until RestoreSource copies pristineSource to it.
  std::string source;
  std::size_t sourceProcedures = 0;
};

const StartupFiles& Files() {
  static const StartupFiles files = [] {
    StartupFiles made;
    // The slash is needed because file names are appended to the folder directly.
    made.folder = Scratch().File("startup") + "/";
    std::filesystem::create_directories(made.folder);
    ProcedureList library;
    library.Assign(GenerateLibraryRecords(32767, 3));
    WriteBytes(made.folder + "Procedures.proc", EncodeProcedureList(library));

    SourceShape shape;
    shape.targetBytes = 10 * 1024 * 1024;
    shape.seed = 10;
    const GeneratedSource source = GenerateSource(shape);
    made.pristineSource = Scratch().File("startup-source.pb.orig");
    made.source = Scratch().File("startup-source.pb");
    made.sourceProcedures = source.procedures;
    WriteBytes(made.pristineSource, source.bytes);
    return made;
  }();
  return files;
}

// Shutdown rewrites the source without its editor settings; each run starts
// from the file as generated.
void RestoreSource(const StartupFiles& files) {
  std::filesystem::copy_file(files.pristineSource, files.source,
                             std::filesystem::copy_options::overwrite_existing);
}

double Seconds(Clock::duration duration) {
  return std::chrono::duration<double>(duration).count();
}

double LoadFilesAlone(const StartupFiles& files) {
  SilentDialogs dialogs;
  Session session(dialogs);
  session.ProgramDir = files.folder;
  const auto start = Clock::now();
  LoadSource(session.SourceLines, session.Env(), files.source);
  ScanProcedures(session.SourceLines, session.SourceProcedures, kScanIntoSource, session.dialogs);
  LoadProcedureList(session.LibraryProcedures, session.Env(),
                    session.ProgramDir + "Procedures.proc", 1);
  // The time is taken before the session is destroyed, so freeing the loaded lists is not counted.
  return Seconds(Clock::now() - start);
}

}  // namespace

void MeasureStartup(benchmark::State& state,
                    const std::function<std::unique_ptr<Toolkit>()>& makeToolkit) {
  const StartupFiles& files = Files();
  double startupTotal = 0;
  double aloneTotal = 0;
  for (auto _ : state) {
    RestoreSource(files);
    const std::unique_ptr<Toolkit> toolkit = makeToolkit();
    Session session(*toolkit);
    session.ProgramDir = files.folder;
    InstantInterface ui(session, *toolkit);
    const auto start = Clock::now();
    RunQuillstash(session, files.source, ui);
    const double startup = Seconds(ui.firstWait - start);
    // Takes seconds, and counts only if the benchmark is registered with UseManualTime.
    state.SetIterationTime(startup);
    startupTotal += startup;
    // The number must match the count Files passes to GenerateLibraryRecords. A partial load would
    // otherwise pass for a fast start-up.
    if (session.LibraryProcedures.Count() != 32767 ||
        session.SourceProcedures.Count() != files.sourceProcedures) {
      state.SkipWithError("start-up did not load both files whole");
    }
    RestoreSource(files);
    aloneTotal += LoadFilesAlone(files);
  }
  state.counters["LoadAloneMs"] = 1000 * aloneTotal / static_cast<double>(state.iterations());
  // Both totals cover the same iterations, so their ratio needs no division by the count.
  state.counters["StartupPerLoadAlone"] = startupTotal / aloneTotal;
}

}  // namespace quill::bench
