#include "app/OptionsGroup.h"

#include <string>
#include <utility>
#include <vector>

namespace quill {
namespace {

constexpr std::string_view kOptionsGroup = "Options";

// The keys a setting writes, with their values: only those that differ from
// the Parts' behaviour.
using OptionLines = std::vector<std::pair<std::string_view, std::string>>;

void ReadSyntax(SettingsStore& settings, Session& session) {
  session.SourceSyntax = ParseSyntax(settings.ReadSetting("Syntax", "")).value_or(Syntax::Strict);
}

// "1" or "0"; anything else leaves the default.
void ReadSwitch(SettingsStore& settings, std::string_view key, bool& value) {
  const std::string text = settings.ReadSetting(key, "");
  if (text == "1") value = true;
  if (text == "0") value = false;
}

void WriteSwitch(OptionLines& lines, std::string_view key, bool value, bool byDefault) {
  if (value != byDefault) lines.emplace_back(key, value ? "1" : "0");
}

void ReadImportAndNotice(SettingsStore& settings, Session& session) {
  session.ImportDescriptionFromComments = false;
  session.ImportNoteOrigin = false;
  session.TellStrictSkips = true;
  ReadSwitch(settings, "DescriptionFromComments", session.ImportDescriptionFromComments);
  ReadSwitch(settings, "NoteOrigin", session.ImportNoteOrigin);
  ReadSwitch(settings, "TellStrictSkips", session.TellStrictSkips);
}

void WriteImportAndNotice(OptionLines& lines, const Session& session) {
  WriteSwitch(lines, "DescriptionFromComments", session.ImportDescriptionFromComments, false);
  WriteSwitch(lines, "NoteOrigin", session.ImportNoteOrigin, false);
  WriteSwitch(lines, "TellStrictSkips", session.TellStrictSkips, true);
}

void WriteSyntax(OptionLines& lines, const Session& session) {
  if (session.SourceSyntax != Syntax::Strict) {
    lines.emplace_back("Syntax", SyntaxName(session.SourceSyntax));
  }
}

}  // namespace

void ReadOptionsGroup(SettingsStore& settings, Session& session) {
  // Without the group every read gives its default.
  settings.SelectGroup(kOptionsGroup);
  ReadSyntax(settings, session);
  ReadImportAndNotice(settings, session);
}

void WriteOptionsGroup(SettingsStore& settings, const Session& session) {
  OptionLines lines;
  WriteSyntax(lines, session);
  WriteImportAndNotice(lines, session);
  // A settings file of the Parts' behaviour stays the Parts' file.
  if (lines.empty()) return;
  settings.SelectGroup(kOptionsGroup);
  for (const auto& [key, value] : lines) settings.WriteSetting(key, value);
}

}  // namespace quill
