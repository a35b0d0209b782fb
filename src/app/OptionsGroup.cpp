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
}

void WriteOptionsGroup(SettingsStore& settings, const Session& session) {
  OptionLines lines;
  WriteSyntax(lines, session);
  // A settings file of the Parts' behaviour stays the Parts' file.
  if (lines.empty()) return;
  settings.SelectGroup(kOptionsGroup);
  for (const auto& [key, value] : lines) settings.WriteSetting(key, value);
}

}  // namespace quill
