#include "ui/FileActions.h"

#include <string_view>

#include "app/ExternalChange.h"
#include "app/OpenFileRequests.h"
#include "app/WatchedWrites.h"
#include "library/ProcedureListFile.h"
#include "library/TextQueries.h"
#include "platform/FileSize.h"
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

// Appends the file's procedures to the library as a library scan of the
// loaded file would, reading the file as it goes: SourceLines, the user's
// source, is never touched. A file that cannot be opened is skipped without a
// word.
void ImportProceduresOf(Session& session, std::string_view file) {
  ProcedureList& library = session.LibraryProcedures;
  library.MoveLast();
  ScanSourceFile(session.Env(), file, true,
                 [&library](const ProcedureRecord& record) { library.AddAfterCurrent(record); });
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
  const std::string file = AskOpenFile(session, kProcedureListTitle, session.ProcedureChooseDir,
                                       kProcedureListFilter, false);
  if (file.empty()) return;
  session.ProcedureChooseDir = FolderPart(file);

  const Answer answer = AskUser(session.dialogs, "Automatisches Speichern?",
                                "Soll die aktuelle Prozeduren-Liste gespeichert werden?",
                                Buttons::YesNoCancel, Icon::Question);
  if (answer != Answer::Yes && answer != Answer::No) return;
  // A failed save has shown its message; the chosen list is loaded all the same.
  // A list that another program changed meanwhile is replaced only as the user
  // decides, as at shutdown.
  if (answer == Answer::Yes) SaveLibraryDuringRun(session);

  if (LoadWatchedLibrary(session, file) == 0) return;
  session.ProcedureFile = file;
  RefreshListViews(ui, kLibraryMask);
}

void ChooseMergeFile(UiContext& ui) {
  Session& session = ui.session;
  const std::string file = AskOpenFile(session, kProcedureListTitle, session.ProcedureMixDir,
                                       kProcedureListFilter, false);
  if (file.empty()) return;
  session.ProcedureMixDir = FolderPart(file);
  session.MergeFileText = file;
}

void MergeLibraryFile(UiContext& ui) {
  Session& session = ui.session;
  if (LoadProcedureList(session.LibraryProcedures, session.Env(), session.MergeFileText, 0) == 0)
    return;
  session.MergeFileText.clear();
  RefreshListViews(ui, kLibraryMask);
}

void ChooseImportFiles(UiContext& ui) {
  Session& session = ui.session;
  const std::string first =
      AskOpenFile(session, kImportTitle, session.PBFileDir, kImportFilter, true);
  if (first.empty()) return;
  session.PBFileDir = FolderPart(first);
  session.ImportFilesText = first;
  for (std::string next = NextSelectedFile(session); !next.empty();
       next = NextSelectedFile(session)) {
    session.ImportFilesText += ';';
    session.ImportFilesText += next;
  }
}

void ImportSourceFiles(UiContext& ui) {
  Session& session = ui.session;
  const std::size_t entries = CountOccurrences(session.ImportFilesText, ";") + 1;

  // Rewriting a source that lies in ProgramDir is the import's visible effect
  // there; any other file of that name belongs to someone else and is left
  // alone.
  // That rewrite is the run's own and must not look like another program's
  // change at shutdown; another program's change to the source is not
  // overwritten unasked.
  if (IsSourceInProgramDir(session)) WriteSourceDuringRun(session);

  // The files are scanned as they are read, so the current text stays where it
  // is: neither a holding file that cannot be written or read back nor a clash
  // with another file can lose it.
  for (std::size_t i = 0; i < entries; ++i) {
    ImportProceduresOf(session, ImportListEntry(session.ImportFilesText, i));
  }

  session.ImportFilesText.clear();
  RefreshListViews(ui, kLibraryMask);
}

}  // namespace quill
