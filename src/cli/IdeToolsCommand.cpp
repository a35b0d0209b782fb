// ide-tools: the entries that make Quillstash a tool of the PureBasic IDE,
// shown or written into the IDE's tools file.

#include <filesystem>
#include <string>

#include "app/SettingsStore.h"
#include "cli/Commands.h"
#include "cli/IdeTools.h"
#include "cli/Workspace.h"
#include "platform/InputReader.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "platform/StandardStreams.h"

namespace quill::cli {
namespace {

// The file name of one of the installation's programs ("quillstash-cli.exe"
// on Windows).
std::string ProgramFileName(std::string_view stem) {
  return std::string(stem) + QUILLSTASH_EXECUTABLE_SUFFIX;
}

// The procedure-list file the desktop program's settings name, as it would
// open it.
std::string SettingsLibraryFile(Workspace& workspace, const ProgramPlaces& places) {
  Session settings(workspace.dialogs, workspace.session.files);
  settings.ProgramDir = places.programDir;
  settings.SettingsPath = settings.ProgramDir + "Quillstash.ini";
  settings.ProcedureFile = settings.ProgramDir + "Procedures.proc";
  ReadSettings(settings);
  return ResolvePath(settings.ProgramDir, settings.ProcedureFile);
}

std::vector<IdeTool> ToolsOfThisInstallation(Workspace& workspace, const ProgramPlaces& places) {
  const std::string& folder = places.executableFolder;
  return QuillstashIdeTools({folder + ProgramFileName(QUILLSTASH_IDE_TOOL_PROGRAM),
                             folder + ProgramFileName("quillstash"),
                             SettingsLibraryFile(workspace, places)});
}

int PrintTools(const Invocation& call, const std::vector<IdeTool>& tools) {
  for (std::size_t i = 0; i < tools.size(); ++i) {
    if (i > 0) call.out << kPlatformLineEnd;
    call.out << ToolGroupText(tools[i], i, kPlatformLineEnd);
  }
  return kExitSuccess;
}

// The IDE's own folder is made only on its first start; the tools go in
// before that too.
bool MakeFolderOf(const std::string& path, std::ostream& err) {
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  std::error_code error;
  if (folder.empty() || std::filesystem::exists(folder, error)) return true;
  if (std::filesystem::create_directories(folder, error)) return true;
  err << "Der Ordner \"" << folder.string() << "\" kann nicht angelegt werden.\n";
  return false;
}

// A link that leads to no file would be written as a new file through it,
// wherever it points; a folder or a device never is the IDE's file.
bool RefuseOtherThanAFile(Workspace& workspace, const std::string& path, std::string_view file,
                          std::ostream& err) {
  const PathKind kind = workspace.session.files.Query(path).kind;
  std::error_code error;
  if (kind == PathKind::Missing && std::filesystem::is_symlink(path, error)) {
    err << "Die Datei \"" << file
        << "\" ist eine Verknüpfung, die zu keiner Datei führt; sie "
           "bleibt unverändert.\n";
    return true;
  }
  if (kind == PathKind::Missing || kind == PathKind::File) return false;
  err << NotAFileText(file) << '\n';
  return true;
}

enum class ToolsChange { Install, Remove };

int ChangeTools(const Invocation& call, Workspace& workspace, std::string_view file,
                const std::vector<IdeTool>& tools, ToolsChange change) {
  const std::string path = workspace.Absolute(file);
  if (RefuseOtherThanAFile(workspace, path, file, call.err)) return kExitFailure;
  const bool present = workspace.session.files.Query(path).kind == PathKind::File;
  if (!present && change == ToolsChange::Remove) {
    call.err << "Die Datei \"" << file << "\" gibt es nicht; es ist nichts zu entfernen.\n";
    return kExitSuccess;
  }
  if (!present && !MakeFolderOf(path, call.err)) return kExitFailure;
  if (!LockForChange(workspace, file, call.err)) return kExitFailure;
  std::string existing;
  if (present && !ReadInputFile(workspace, file, existing, call.err)) return kExitFailure;

  std::string updated;
  std::string problem;
  std::size_t removed = 0;
  const IdeToolsEdit edit = change == ToolsChange::Install
                                ? AddIdeTools(existing, tools, updated, problem)
                                : RemoveIdeTools(existing, tools, updated, removed, problem);
  if (edit == IdeToolsEdit::NotAToolsFile) {
    call.err << "Die Datei \"" << file << "\" ist keine Werkzeug-Datei der PureBasic-IDE ("
             << problem << ") und bleibt unverändert.\n";
    return kExitFailure;
  }
  if (edit == IdeToolsEdit::TooManyTools) {
    call.err << "Die Werkzeuge passen nicht mehr in \"" << file << "\": " << problem
             << "; die Datei bleibt unverändert.\n";
    return kExitFailure;
  }
  if (change == ToolsChange::Remove && removed == 0) {
    call.err << "In \"" << file << "\" stehen keine Werkzeuge von Quillstash.\n";
    return kExitSuccess;
  }

  // The copy from before the first install is the one worth keeping: a later
  // one would only hold our own tools again.
  FileSystem& files = workspace.session.files;
  const std::string backup = path + ".bak";
  const bool keepsBackup = files.Query(backup).kind != PathKind::Missing;
  if (present && !keepsBackup && !WriteFileSafely(files, backup, existing)) {
    call.err << "Die Sicherung \"" << file << ".bak\" kann nicht geschrieben werden; \"" << file
             << "\" bleibt unverändert.\n";
    return kExitFailure;
  }
  if (!WriteFileSafely(files, path, updated)) {
    ReportUnwritten(files, file, call.err);
    return kExitFailure;
  }
  call.err << (change == ToolsChange::Install ? "Die Werkzeuge stehen in \""
                                              : "Die Werkzeuge von Quillstash sind aus \"")
           << file << (change == ToolsChange::Install ? "\"" : "\" entfernt");
  if (present && !keepsBackup) call.err << "; die alte Datei ist \"" << file << ".bak\"";
  if (present && keepsBackup) {
    call.err << "; \"" << file << ".bak\" bleibt die Datei von vor der ersten Einrichtung";
  }
  call.err << ".\n";
  return kExitSuccess;
}

}  // namespace

int RunIdeToolsCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 0, 1); status != kExitSuccess) return status;
  const bool install = call.args.Has("--install");
  const bool remove = call.args.Has("--remove");
  if (install && remove)
    return UsageError(call, "Bitte nur eine von --install und --remove angeben.");
  if (!install && !remove && !call.args.operands.empty()) {
    return UsageError(call, "Eine Werkzeug-Datei gilt nur mit --install oder --remove.");
  }
  const ProgramPlaces places = call.places();
  Workspace workspace(call);
  const std::vector<IdeTool> tools = ToolsOfThisInstallation(workspace, places);
  if (!install && !remove) return PrintTools(call, tools);

  const std::string file =
      call.args.operands.empty() ? places.ideToolsFile : std::string(call.args.operands[0]);
  if (file.empty()) {
    call.err << "Wo die PureBasic-IDE ihre Werkzeuge hält, ist nicht bekannt; bitte die Datei "
                "angeben.\n";
    return kExitFailure;
  }
  return ChangeTools(call, workspace, file, tools,
                     install ? ToolsChange::Install : ToolsChange::Remove);
}

}  // namespace quill::cli
