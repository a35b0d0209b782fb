// ide-tools: the entries that make Quillstash a tool of the PureBasic IDE,
// shown or written into the IDE's tools file.

#include <string>

#include "app/SettingsStore.h"
#include "cli/Commands.h"
#include "cli/IdeTools.h"
#include "cli/Workspace.h"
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
  return QuillstashIdeTools({folder + ProgramFileName("quillstash-cli"),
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

int InstallTools(const Invocation& call, Workspace& workspace, std::string_view file,
                 const std::vector<IdeTool>& tools) {
  const std::string path = workspace.Absolute(file);
  if (!LockForChange(workspace, file, call.err)) return kExitFailure;
  const bool present = workspace.session.files.Query(path).kind != PathKind::Missing;
  std::string existing;
  if (present && !ReadInputFile(workspace, file, existing, call.err)) return kExitFailure;
  std::string updated;
  std::string problem;
  if (!AddIdeTools(existing, tools, updated, problem)) {
    call.err << "Die Datei \"" << file << "\" ist keine Werkzeug-Datei der PureBasic-IDE ("
             << problem << ") und bleibt unverändert.\n";
    return kExitFailure;
  }
  FileSystem& files = workspace.session.files;
  if (present && !WriteFileSafely(files, path + ".bak", existing)) {
    call.err << "Die Sicherung \"" << file << ".bak\" kann nicht geschrieben werden; \"" << file
             << "\" bleibt unverändert.\n";
    return kExitFailure;
  }
  if (!WriteFileSafely(files, path, updated)) {
    call.err << "Die Datei \"" << file << "\" kann nicht geschrieben werden.\n";
    return kExitFailure;
  }
  call.err << "Die Werkzeuge stehen in \"" << file << "\"";
  if (present) call.err << "; die alte Datei ist \"" << file << ".bak\"";
  call.err << ".\n";
  return kExitSuccess;
}

}  // namespace

int RunIdeToolsCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 0, 1); status != kExitSuccess) return status;
  const bool install = call.args.Has("--install");
  if (!install && !call.args.operands.empty()) {
    return UsageError(call, "Eine Werkzeug-Datei gilt nur mit --install.");
  }
  const ProgramPlaces places = call.places();
  Workspace workspace(call);
  const std::vector<IdeTool> tools = ToolsOfThisInstallation(workspace, places);
  if (!install) return PrintTools(call, tools);

  const std::string file =
      call.args.operands.empty() ? places.ideToolsFile : std::string(call.args.operands[0]);
  if (file.empty()) {
    call.err << "Wo die PureBasic-IDE ihre Werkzeuge hält, ist nicht bekannt; bitte die Datei "
                "angeben.\n";
    return kExitFailure;
  }
  return InstallTools(call, workspace, file, tools);
}

}  // namespace quill::cli
