// Reads arbitrary bytes as the settings file. Whatever it holds, the six
// values are single lines, the file written from them is exactly the seven
// lines of the group "Path" (followed by the search window's group when the
// input held a whole one, and by the switches of "Options" that it turned
// away from their defaults), and reading that file gives the same values
// back; only a default that begins with a space (a folder cut from an odd
// ProcedureFile) loses those spaces, as the format cannot keep them. A group and a key taken from
// the input are looked up through SettingsStore directly as well.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "app/Session.h"
#include "app/SettingsStore.h"

namespace quill::fuzz {
namespace {

const std::string kSettingsPath = std::string(kProgramDir) + "Quillstash.ini";

std::vector<std::string> Values(const Session& session) {
  return {session.ProcedureFile,      session.ProcedureImportFile, session.ListMixFiles,
          session.ProcedureChooseDir, session.ProcedureMixDir,     session.PBFileDir};
}

bool IsSingleLine(const std::string& value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string::npos;
}

std::string WithoutLeadingSpaces(const std::string& value) {
  return value.substr(std::min(value.find_first_not_of(' '), value.size()));
}

std::string ExpectedOptions(const Session& session) {
  std::string lines;
  if (session.SourceRule == SourceWriteRule::KeepLineEnds) lines += "KeepLineEnds = 1\r\n";
  if (!session.AskForCalledProcedures) lines += "AskForCalledProcedures = 0\r\n";
  if (session.ImportDescriptionFromComments) lines += "DescriptionFromComments = 1\r\n";
  if (session.ImportNoteOrigin) lines += "NoteOrigin = 1\r\n";
  if (!session.TellStrictSkips) lines += "TellStrictSkips = 0\r\n";
  if (session.SourceSyntax == Syntax::PureBasic) lines += "Syntax = PureBasic\r\n";
  return lines.empty() ? "" : "[Options]\r\n" + lines;
}

std::string ExpectedFile(const std::vector<std::string>& values, const WindowPlace& place) {
  const char* keys[] = {"ProcedureFile",      "ProcedureImportFile", "ListMixFiles",
                        "ProcedureChooseDir", "ProcedureMixDir",     "PBFileDir"};
  std::string file = "[Path]\r\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    file += keys[i];
    file += " = " + values[i] + "\r\n";
  }
  if (!place.known) return file;
  return file + "[SearchWindow]\r\nX = " + std::to_string(place.x) +
         "\r\nY = " + std::to_string(place.y) + "\r\nWidth = " + std::to_string(place.width) +
         "\r\nHeight = " + std::to_string(place.height) + "\r\n";
}

void PrepareSession(FuzzSession& run) {
  run.session.SettingsPath = kSettingsPath;
  run.session.ProcedureFile = std::string(kProgramDir) + "Procedures.proc";
}

void CheckSettings(const std::string& bytes) {
  FuzzSession run;
  run.files.AddFile(kSettingsPath, bytes);
  PrepareSession(run);
  ReadSettings(run.session);
  const auto values = Values(run.session);
  for (const auto& value : values) FUZZ_CHECK(IsSingleLine(value));

  FUZZ_CHECK(WriteSettings(run.session));
  const WindowPlace place = run.session.SearchWindowPlace;
  FUZZ_CHECK(!place.known || (place.width >= 1 && place.height >= 1));
  FUZZ_CHECK(run.files.Bytes(kSettingsPath) ==
             ExpectedFile(values, place) + ExpectedOptions(run.session));
  CheckNoFileLeftBehind(run.files);

  FuzzSession again;
  again.files.AddFile(kSettingsPath, run.files.Bytes(kSettingsPath));
  PrepareSession(again);
  ReadSettings(again.session);
  const auto reread = Values(again.session);
  for (std::size_t i = 0; i < values.size(); ++i) {
    FUZZ_CHECK(reread[i] == WithoutLeadingSpaces(values[i]));
  }
  const WindowPlace& placeAgain = again.session.SearchWindowPlace;
  FUZZ_CHECK(placeAgain.known == place.known && placeAgain.x == place.x &&
             placeAgain.y == place.y && placeAgain.width == place.width &&
             placeAgain.height == place.height);
  FUZZ_CHECK(again.session.AskForCalledProcedures == run.session.AskForCalledProcedures);
  FUZZ_CHECK(again.session.SourceRule == run.session.SourceRule);
  FUZZ_CHECK(run.dialogs.messages.empty() && again.dialogs.messages.empty());
}

// The input's first line names a group, its second a key; the rest is the file.
void CheckStoreLookup(std::string_view input) {
  const auto groupEnd = input.find('\n');
  if (groupEnd == std::string_view::npos) return;
  const std::string_view group = input.substr(0, groupEnd);
  input.remove_prefix(groupEnd + 1);
  const auto keyEnd = input.find('\n');
  if (keyEnd == std::string_view::npos) return;
  const std::string_view key = input.substr(0, keyEnd);
  input.remove_prefix(keyEnd + 1);

  test::MemoryFileSystem files;
  files.AddFile(kSettingsPath, std::string(input));
  SettingsStore store(files);
  FUZZ_CHECK(store.OpenSettings(kSettingsPath));
  const bool found = store.SelectGroup(group);
  const std::string value = store.ReadSetting(key, "\n default");
  if (!found || key.empty()) FUZZ_CHECK(value == "\n default");
  if (value != "\n default") FUZZ_CHECK(IsSingleLine(value) && !value.starts_with(' '));
  // The lookup reads the content only; a second one gives the same.
  FUZZ_CHECK(store.ReadSetting(key, "\n default") == value);
  FUZZ_CHECK(store.CloseSettings());
  FUZZ_CHECK(files.OpenHandleCount() == 0);
}

}  // namespace
}  // namespace quill::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  quill::fuzz::CheckSettings(bytes);
  quill::fuzz::CheckStoreLookup(bytes);
  return 0;
}
