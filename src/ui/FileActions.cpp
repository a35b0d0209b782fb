#include "ui/FileActions.h"

#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ExternalChange.h"
#include "app/SessionFiles.h"
#include "app/StrictSkipsNotice.h"
#include "app/WatchedWrites.h"
#include "library/ListLimits.h"
#include "library/ListMask.h"
#include "library/ProcedureListFile.h"
#include "library/TextQueries.h"
#include "platform/Dialogs.h"
#include "platform/Environment.h"
#include "platform/FileSize.h"
#include "platform/OpenFileRequests.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"
#include "source/SourceBuffer.h"
#include "source/SourceFileScan.h"
#include "ui/ListViews.h"

namespace quill {

namespace {

constexpr std::string_view kProcedureListTitle = "Prozeduren-Liste auswählen...";
constexpr std::string_view kProcedureListFilter =
    "Prozeduren-Listen (*.proc)|*.proc|Alle Dateien (*.*)|*.*";
constexpr std::string_view kImportTitle = "Quellcodes auswählen...";
constexpr std::string_view kImportFilter =
    "PureBasic Source (*.pb)|*.pb|PureBasic Include (*.pbi)|*.pbi|Alle Dateien (*.*)|*.*";

// The i-th of the ";"-separated parts, counted from 0; parts may be empty.
std::string_view ImportListEntry(std::string_view list, std::size_t index) {
  for (; index > 0; --index) {
    const auto cut = list.find(';');
    if (cut == std::string_view::npos) return {};
    list.remove_prefix(cut + 1);
  }
  return list.substr(0, list.find(';'));
}

// The messages of one file's scan, each followed by the file's name: among
// many files the message alone does not say which one it is about.
class FileNamingDialogs final : public Dialogs {
 public:
  FileNamingDialogs(Dialogs& shown, std::string path) : shown_(shown), path_(std::move(path)) {}

  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override {
    return shown_.MessageBox(title, std::string(text) + "\r\rDatei: \"" + path_ + "\"", buttons,
                             icon);
  }
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override {
    return shown_.OpenFileRequester(title, folder, fileName, filter, multiSelect);
  }
  bool LastChoiceTooLong() const override { return shown_.LastChoiceTooLong(); }
  int ChooseButton(std::string_view title, std::string_view text,
                   const std::vector<std::string>& captions, int defaultButton,
                   Icon icon) override {
    return shown_.ChooseButton(title, std::string(text) + "\r\rDatei: \"" + path_ + "\"", captions,
                               defaultButton, icon);
  }
  std::string SaveFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter) override {
    return shown_.SaveFileRequester(title, folder, fileName, filter);
  }

 private:
  Dialogs& shown_;
  std::string path_;
};

// The file as the "Herkunft:" line names it: from the folder the files were
// chosen in, or by its name when it lies elsewhere.
std::string OriginName(const Session& session, std::string_view file) {
  if (!session.PBFileDir.empty() && file.starts_with(session.PBFileDir)) {
    return std::string(file.substr(session.PBFileDir.size()));
  }
  return FileNamePart(std::string(file));
}

// Gathers the file's procedures as a library scan of the loaded file would,
// reading the file as it goes: SourceLines, the user's source, is never
// touched. A file that cannot be opened is skipped without a word.
void GatherProceduresOf(Session& session, std::string_view file,
                        std::vector<ProcedureRecord>& found, StrictSkips& skips) {
  const Environment env = session.Env();
  FileNamingDialogs naming(env.dialogs, ResolvePath(env.programDir, file));
  ScanChoices choices = ReadingBy(session.SourceSyntax);
  choices.descriptionFromComments = session.ImportDescriptionFromComments;
  const std::string origin = OriginName(session, file);
  if (session.ImportNoteOrigin) choices.noteOrigin = origin;
  choices.countPureBasic = session.SourceSyntax == Syntax::Strict && session.TellStrictSkips;
  const SourceFileScanResult scan = ScanSourceFile(
      {env.files, naming, env.programDir}, file, true,
      [&found](const ProcedureRecord& record) { found.push_back(record); }, choices);
  if (scan.read == ReadStatus::Complete && choices.countPureBasic) skips.Count(scan);
}

// A list that the action would take past what its file can hold is left as it
// was, and the user is told why.
bool RefusedForTheLimits(Session& session, const std::vector<ProcedureRecord>& added,
                         const std::string& refusal) {
  const std::string why = LimitCrossedByAdding(session.LibraryProcedures.Count(), added);
  if (why.empty()) return false;
  ShowError(session.dialogs, "Fehler!",
            refusal + "\r\r" + why + "\r\rDie Prozeduren-Liste bleibt unverändert.");
  return true;
}

// A choice that could not be handed over whole imports nothing, not a part
// of it, and not the choice before it.
void RefuseImportChoice(Session& session) {
  session.ImportFilesText.clear();
  ShowError(session.dialogs, "Fehler",
            "Die gewählten Dateien können nicht importiert werden.\r\rGrund: Ihre Namen sind "
            "zusammen länger als die 10000 Zeichen, die das Dateifenster übergeben kann.\r\rEs "
            "wird nichts importiert; wählen sie weniger Dateien auf einmal.");
}

}  // namespace

std::string ImportHoldingFile(const Session& session) {
  return session.ProgramDir + FileNamePart(session.SourcePath);
}

bool IsSourceInProgramDir(const Session& session) {
  return ResolvePath(session.ProgramDir, session.SourcePath) == ImportHoldingFile(session);
}

void ChooseLibraryFile(UiContext& ui) {
  Session& session = ui.session;
  const std::vector<std::string> chosen =
      AskOpenFile(session.dialogs, kProcedureListTitle, session.ProcedureChooseDir,
                  kProcedureListFilter, false);
  if (chosen.empty()) return;
  const std::string& file = chosen.front();
  session.ProcedureChooseDir = FolderPart(file);

  const Answer answer = AskUser(session.dialogs, "Automatisches Speichern?",
                                "Soll die aktuelle Prozeduren-Liste gespeichert werden?",
                                Buttons::YesNoCancel, Icon::Question);
  if (answer != Answer::Yes && answer != Answer::No) return;
  // A list that failed to load at start-up, or that another program changed
  // meanwhile, is replaced only as the user decides, as at shutdown. After a
  // failed save the chosen list waits for the work to be saved elsewhere or
  // let go: loading it would drop the run's work with the list it replaces.
  if (answer == Answer::Yes && SaveLibraryDuringRun(session) == RunSave::KeptBack) return;

  if (LoadWatchedLibrary(session, file) == 0) return;
  session.ProcedureFile = file;
  RefreshListViews(ui, kLibraryMask);
}

void ChooseMergeFile(UiContext& ui) {
  Session& session = ui.session;
  const std::vector<std::string> chosen = AskOpenFile(
      session.dialogs, kProcedureListTitle, session.ProcedureMixDir, kProcedureListFilter, false);
  if (chosen.empty()) return;
  const std::string& file = chosen.front();
  session.ProcedureMixDir = FolderPart(file);
  session.MergeFileText = file;
}

void MergeLibraryFile(UiContext& ui) {
  Session& session = ui.session;
  // Read aside first, so that a list too large for the file leaves the
  // library untouched.
  ProcedureList incoming;
  if (LoadProcedureList(incoming, session.Env(), session.MergeFileText, 1) == 0) return;
  std::vector<ProcedureRecord> records(std::make_move_iterator(incoming.begin()),
                                       std::make_move_iterator(incoming.end()));
  if (RefusedForTheLimits(
          session, records,
          "Die Datei \"" + session.MergeFileText + "\" kann nicht gemischt werden.")) {
    return;
  }
  session.LibraryProcedures.AddRunAfterCurrent(std::move(records));
  session.MergeFileText.clear();
  RefreshListViews(ui, kLibraryMask);
}

void ChooseImportFiles(UiContext& ui) {
  Session& session = ui.session;
  bool tooLong = false;
  const std::vector<std::string> chosen =
      AskOpenFile(session.dialogs, kImportTitle, session.PBFileDir, kImportFilter, true, tooLong);
  if (tooLong) {
    RefuseImportChoice(session);
    return;
  }
  if (chosen.empty()) return;
  session.PBFileDir = FolderPart(chosen.front());
  session.ImportFilesText.clear();
  for (const std::string& file : chosen) {
    if (!session.ImportFilesText.empty()) session.ImportFilesText += ';';
    session.ImportFilesText += file;
  }
}

void ImportSourceFiles(UiContext& ui) {
  Session& session = ui.session;
  const std::size_t entries = CountOccurrences(session.ImportFilesText, ";") + 1;

  // The files are scanned as they are read, so the current text stays where it
  // is: neither a holding file that cannot be written or read back nor a clash
  // with another file can lose it.
  std::vector<ProcedureRecord> found;
  StrictSkips skips;
  for (std::size_t i = 0; i < entries; ++i) {
    GatherProceduresOf(session, ImportListEntry(session.ImportFilesText, i), found, skips);
  }
  if (RefusedForTheLimits(session, found, "Die Quellcodes können nicht importiert werden.")) {
    return;
  }

  // Rewriting a source that lies in ProgramDir is the import's visible effect
  // there; any other file of that name belongs to someone else and is left
  // alone.
  // That rewrite is the run's own and must not look like another program's
  // change at shutdown; another program's change to the source is not
  // overwritten unasked.
  if (IsSourceInProgramDir(session)) WriteSourceDuringRun(session);

  session.LibraryProcedures.MoveLast();
  session.LibraryProcedures.AddRunAfterCurrent(std::move(found));

  session.ImportFilesText.clear();
  RefreshListViews(ui, kLibraryMask);
  // Once per import, after the messages of the files.
  TellStrictSkipsOf(session, skips);
}

}  // namespace quill
