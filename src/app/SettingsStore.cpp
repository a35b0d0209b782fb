#include "app/SettingsStore.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

#include "app/OptionSettings.h"
#include "platform/GroupKeyText.h"
#include "platform/Paths.h"
#include "platform/SafeWrite.h"

namespace quill {

// The settings file as the program writes it, each line ending in CR LF:
//   [Path]
//   ProcedureFile = <ProcedureFile>
//   ProcedureImportFile = <ProcedureImportFile>
//   ListMixFiles = <ListMixFiles>
//   ProcedureChooseDir = <ProcedureChooseDir>
//   ProcedureMixDir = <ProcedureMixDir>
//   PBFileDir = <PBFileDir>
// and, once the search window has been open, a group of its own:
//   [SearchWindow]
//   X = <left edge of the outer frame>
//   Y = <top edge of the outer frame>
//   Width = <client width>
//   Height = <client height>
// and, where a switch of the program's own differs from its default, the
// group of those switches (OptionSettings.h):
//   [Options]
//   KeepLineEnds = 1
// Values stand as they are, without quotes or escapes.
namespace {

constexpr std::string_view kPathGroup = "Path";
constexpr std::string_view kSearchWindowGroup = "SearchWindow";
constexpr int kLargestWindowValue = 100000;

}  // namespace

bool SettingsStore::OpenSettings(const std::string& path) {
  CloseSettings();
  std::string content;
  // A file read only in part could hand out a cut-off value; the defaults
  // are the safer answer.
  if (ReadWholeFile(files_, path, content) != ReadStatus::Complete) return false;
  content.resize(std::min(content.size(), content.find('\0')));
  content_ = std::move(content);
  text_ = std::make_unique<GroupKeyText>(content_, kSettingsFileRules);
  mode_ = Mode::Reading;
  group_.reset();
  return true;
}

bool SettingsStore::SelectGroup(std::string_view name) {
  if (mode_ == Mode::Writing) {
    content_.append("[").append(name).append("]\r\n");
    return true;
  }
  group_.reset();
  if (mode_ != Mode::Reading) return false;
  group_ = text_->FindGroup(name);
  return group_.has_value();
}

std::string SettingsStore::ReadSetting(std::string_view key, std::string_view defaultValue) {
  if (mode_ != Mode::Reading || !group_ || key.empty()) return std::string(defaultValue);
  const auto value = text_->Value(*group_, key);
  return std::string(value ? *value : defaultValue);
}

bool SettingsStore::CreateSettings(const std::string& path) {
  CloseSettings();
  if (path.empty()) return false;
  mode_ = Mode::Writing;
  path_ = path;
  return true;
}

void SettingsStore::WriteSetting(std::string_view key, std::string_view value) {
  if (mode_ != Mode::Writing || key.empty()) return;
  content_.append(key).append(" = ").append(value).append("\r\n");
}

bool SettingsStore::CloseSettings() {
  const bool written = mode_ != Mode::Writing || WriteFileSafely(files_, path_, content_);
  mode_ = Mode::Closed;
  text_.reset();
  content_.clear();
  path_.clear();
  group_.reset();
  return written;
}

namespace {

// A value longer than any path the system allows names no file; taken as a
// path it would only cost time and memory in every look-up and field it
// reaches, so it counts as missing.
std::string ReadPathSetting(SettingsStore& settings, std::string_view key,
                            std::string_view defaultValue) {
  std::string value = settings.ReadSetting(key, defaultValue);
  if (value.size() > kLongestPath) return std::string(defaultValue);
  return value;
}

// A whole number with an optional "-", within the bounds; false otherwise.
bool ParseWindowValue(std::string_view text, int lowest, int& value) {
  int parsed = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc() || end != text.data() + text.size()) return false;
  if (parsed < lowest || parsed > kLargestWindowValue) return false;
  value = parsed;
  return true;
}

WindowPlace ReadWindowPlace(SettingsStore& settings, std::string_view group) {
  WindowPlace place;
  if (!settings.SelectGroup(group)) return place;
  place.known = ParseWindowValue(settings.ReadSetting("X", ""), -kLargestWindowValue, place.x) &&
                ParseWindowValue(settings.ReadSetting("Y", ""), -kLargestWindowValue, place.y) &&
                ParseWindowValue(settings.ReadSetting("Width", ""), 1, place.width) &&
                ParseWindowValue(settings.ReadSetting("Height", ""), 1, place.height);
  if (!place.known) return {};
  return place;
}

void WriteWindowPlace(SettingsStore& settings, std::string_view group, const WindowPlace& place) {
  if (!place.known) return;
  settings.SelectGroup(group);
  settings.WriteSetting("X", std::to_string(place.x));
  settings.WriteSetting("Y", std::to_string(place.y));
  settings.WriteSetting("Width", std::to_string(place.width));
  settings.WriteSetting("Height", std::to_string(place.height));
}

}  // namespace

bool ReadSettings(Session& session) {
  SettingsStore settings(session.files);
  const bool opened = settings.OpenSettings(ResolvePath(session.ProgramDir, session.SettingsPath));
  settings.SelectGroup(kPathGroup);
  session.ProcedureFile = ReadPathSetting(settings, "ProcedureFile", session.ProcedureFile);
  session.ProcedureImportFile = settings.ReadSetting("ProcedureImportFile", "");
  session.ListMixFiles = settings.ReadSetting("ListMixFiles", "");
  // The folders follow the procedure list, also one named in the file.
  const std::string listFolder = FolderPart(session.ProcedureFile);
  session.ProcedureChooseDir = ReadPathSetting(settings, "ProcedureChooseDir", listFolder);
  session.ProcedureMixDir = ReadPathSetting(settings, "ProcedureMixDir", listFolder);
  session.PBFileDir = ReadPathSetting(settings, "PBFileDir", listFolder);
  session.SearchWindowPlace = ReadWindowPlace(settings, kSearchWindowGroup);
  ReadOptionSettings(settings, session);
  settings.CloseSettings();
  return opened;
}

bool WriteSettings(Session& session) {
  SettingsStore settings(session.files);
  if (!settings.CreateSettings(ResolvePath(session.ProgramDir, session.SettingsPath))) {
    return false;
  }
  settings.SelectGroup(kPathGroup);
  settings.WriteSetting("ProcedureFile", session.ProcedureFile);
  settings.WriteSetting("ProcedureImportFile", session.ProcedureImportFile);
  settings.WriteSetting("ListMixFiles", session.ListMixFiles);
  settings.WriteSetting("ProcedureChooseDir", session.ProcedureChooseDir);
  settings.WriteSetting("ProcedureMixDir", session.ProcedureMixDir);
  settings.WriteSetting("PBFileDir", session.PBFileDir);
  WriteWindowPlace(settings, kSearchWindowGroup, session.SearchWindowPlace);
  WriteOptionSettings(settings, session);
  return settings.CloseSettings();
}

}  // namespace quill
