#include "app/Startup.h"

#include <string>

#include "app/ExternalChange.h"
#include "app/SessionEndNote.h"
#include "app/SessionFiles.h"
#include "app/SettingsStore.h"
#include "app/StartupLoad.h"
#include "app/StrictSkipsNotice.h"
#include "app/WatchedWrites.h"
#include "app/WriteLock.h"
#include "library/ListMask.h"
#include "library/ProcedureListFile.h"
#include "platform/FileSize.h"
#include "platform/InputReader.h"
#include "platform/OpenFileRequests.h"
#include "platform/Paths.h"
#include "platform/PlainText.h"
#include "platform/Prompts.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

constexpr std::string_view kChooseSourceTitle = "Wählen sie eine PureBasic-Datei...";
constexpr std::string_view kSourceFilter =
    "PureBasic-Datei (*.pb)|*.pb|PB Include-Datei (*.pbi)|*.pbi|Alle Dateien (*.*)|*.*";

void SetUpShellValues(Session& session, StartupGuards& guards) {
  session.SettingsPath = session.ProgramDir + "Quillstash.ini";
  session.ProcedureFile = session.ProgramDir + "Procedures.proc";
  guards.settingsUnread =
      !ReadSettings(session) &&
      QueryFileSize(session.files, session.ProgramDir, session.SettingsPath) != kNoSuchFile;
  session.MergeFileText.clear();
  session.ImportFilesText.clear();
}

// A named file that cannot be the source is said so before the requester
// opens again; otherwise the requester would seem to ignore the name.
void TellWhyTheSourceCannotBeUsed(Session& session, std::int64_t size) {
  if (session.SourcePath.empty() || size == kIsFolder) return;
  // Reading a pipe or a device would wait or run for ever before any window
  // appears.
  if (size == kIsNoFile) {
    ShowError(session.dialogs, "Fehler", NotAFileText(session.SourcePath));
    return;
  }
  const std::string why = size == 0             ? "\" ist leer."
                          : size == kNoSuchFile ? "\" wurde nicht gefunden."
                                                : "\" ist zu groß (über 4 GiB).";
  ShowError(session.dialogs, "Fehler", "Die Datei \"" + session.SourcePath + why);
}

// No more than the input reader takes: a larger file would only be refused
// after the window opened.
bool IsUsableSourceSize(std::int64_t size) {
  return size > 0 && static_cast<std::uint64_t>(size) <= kMaxInputBytes;
}

// Asks until an existing, non-empty file is named. An empty file is treated
// like a missing one, so the loop always shows the requester instead of
// spinning. False when the user cancelled.
bool ChooseSourceFile(Session& session) {
  for (;;) {
    const std::int64_t size =
        QueryWholeFileSize(session.files, session.ProgramDir, session.SourcePath);
    if (IsUsableSourceSize(size)) return true;
    TellWhyTheSourceCannotBeUsed(session, size);
    const std::string defaultPath =
        size == kIsFolder ? session.SourcePath : FolderPart(session.SourcePath);
    const std::vector<std::string> chosen =
        AskOpenFile(session.dialogs, kChooseSourceTitle, defaultPath, kSourceFilter, false);
    if (chosen.empty()) {
      session.SourcePath.clear();
      return false;
    }
    session.SourcePath = chosen.front();
  }
}

std::string StartupCopyPath(const Session& session) {
  return session.ProgramDir + FileNamePart(session.SourcePath) + ".tmp";
}

void ClearLists(Session& session) {
  session.SourceLines.Clear();
  session.SourceProcedures.Clear();
  session.LibraryProcedures.Clear();
}

// Each file is locked while its guard checks it and it is written, so that a
// quillstash-cli run cannot change it in between. Where another program keeps
// the lock, the user decides (WriteLock); a question closed without an answer
// sends the work to a free name beside the file rather than lose it.
void ShutDown(Session& session, const StartupGuards& guards) {
  {
    const WriteLock lock(session, session.ProcedureFile, UnsavedLibrary(session, SaveMoment::Exit),
                         [&session] { return IsLibraryWorkAtStake(session); });
    if (lock.outcome() == LockedWrite::Go) SaveLibraryAtShutdown(session, guards);
    if (lock.outcome() == LockedWrite::NoAnswer) SaveLibraryBeside(session, SaveMoment::Exit);
  }
  {
    const WriteLock lock(session, session.SourcePath, UnsavedSource(session, SaveMoment::Exit),
                         [&session] { return IsSourceWorkAtStake(session); });
    if (lock.outcome() == LockedWrite::Go) WriteSourceAtShutdown(session, guards);
    if (lock.outcome() == LockedWrite::NoAnswer) WriteSourceBeside(session, SaveMoment::Exit);
  }
  if (!guards.settingsUnread) WriteSettings(session);
}

}  // namespace

int RunQuillstash(Session& session, std::string_view argument, UserInterface& ui) {
  StartupGuards guards;
  TellFinishedRewrites(session, session.dialogs);
  // The session ends with the run; nothing may tell through it afterwards.
  struct Untell {
    FileSystem& files;
    ~Untell() {
      files.recovery.onFinished = nullptr;
      files.recovery.waitForLock = nullptr;
    }
  } untell{session.files};
  SetUpShellValues(session, guards);
  TellWorkKeptAtSessionEnd(session);
  session.SourcePath = std::string(argument);
  if (!ChooseSourceFile(session)) return 0;

  ClearLists(session);
  session.SourcePath = std::string(TrimSpaces(session.SourcePath));
  // The window and its controls are built out of sight while the files load,
  // and come on the screen only once both are loaded and everything they say
  // was said: a start that ends before then never shows the window.
  StartupLoad load(session, guards);
  const bool prepared = ui.PrepareMainWindow();
  const StartupLoad::Outcome loaded = load.Finish();
  if (!loaded.sourceRead) {
    ui.CloseAllWindows();
    return 0;
  }

  // The start-up copy holds the source as it was loaded, and nothing changes
  // the source before the event loop runs; the first paint does not need it,
  // so the window is on the screen while the copy (the whole source, synced)
  // is written. Written or not, it is in place before anything else is.
  if (prepared) {
    ui.RefreshListViews(kBothMask);
    ui.ShowMainWindow();
  }
  TakeDeferredBaselines(session);
  WriteSource(session.SourceLines, session.Env(), StartupCopyPath(session), session.SourceWrites());
  if (!prepared) {
    ui.CloseAllWindows();
    return 0;
  }
  // Once the window shows, so that start-up is as fast as before.
  TellStrictSkipsAtStart(session, session.SourceProcedures.Count(), !loaded.scanned);
  bool shutDown = false;
  const auto shutDownOnce = [&session, &guards, &shutDown] {
    if (shutDown) return;
    shutDown = true;
    ShutDown(session, guards);
  };
  ui.WhenSessionEnds(shutDownOnce);
  ui.RunEventLoop();
  ui.WhenSessionEnds(nullptr);

  shutDownOnce();
  ui.CloseAllWindows();
  return 0;
}

}  // namespace quill
