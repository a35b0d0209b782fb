#include "app/OptionSettings.h"

#include <string>
#include <string_view>

#include "platform/PlainText.h"
#include "source/Syntax.h"

namespace quill {
namespace {

constexpr std::string_view kOptionsGroup = "Options";

// One switch: its key, its default, and how the session holds it.
struct OptionSwitch {
  std::string_view key;
  bool byDefault;
  bool (*get)(const Session& session);
  void (*set)(Session& session, bool on);
};

// One row per switch; a new setting is a new row.
constexpr OptionSwitch kOptionSwitches[] = {
    {"KeepLineEnds", false,
     [](const Session& session) { return session.SourceRule == SourceWriteRule::KeepLineEnds; },
     [](Session& session, bool on) {
       session.SourceRule = on ? SourceWriteRule::KeepLineEnds : SourceWriteRule::Standard;
     }},
    {"AskForCalledProcedures", true,
     [](const Session& session) { return session.AskForCalledProcedures; },
     [](Session& session, bool on) { session.AskForCalledProcedures = on; }},
    {"DescriptionFromComments", false,
     [](const Session& session) { return session.ImportDescriptionFromComments; },
     [](Session& session, bool on) { session.ImportDescriptionFromComments = on; }},
    {"NoteOrigin", false, [](const Session& session) { return session.ImportNoteOrigin; },
     [](Session& session, bool on) { session.ImportNoteOrigin = on; }},
    {"TellStrictSkips", true, [](const Session& session) { return session.TellStrictSkips; },
     [](Session& session, bool on) { session.TellStrictSkips = on; }},
};

constexpr std::string_view kSyntaxKey = "Syntax";

}  // namespace

void ReadOptionSettings(SettingsStore& settings, Session& session) {
  const bool found = settings.SelectGroup(kOptionsGroup);
  session.SourceSyntax =
      found ? ParseSyntax(TrimSpaces(settings.ReadSetting(kSyntaxKey, ""))).value_or(Syntax::Strict)
            : Syntax::Strict;
  for (const OptionSwitch& option : kOptionSwitches) {
    option.set(session, option.byDefault);
    if (!found) continue;
    const std::string raw = settings.ReadSetting(option.key, "");
    const std::string_view value = TrimSpaces(raw);
    if (value == "1") option.set(session, true);
    if (value == "0") option.set(session, false);
  }
}

void WriteOptionSettings(SettingsStore& settings, const Session& session) {
  bool grouped = false;
  for (const OptionSwitch& option : kOptionSwitches) {
    const bool on = option.get(session);
    if (on == option.byDefault) continue;
    if (!grouped) grouped = settings.SelectGroup(kOptionsGroup);
    settings.WriteSetting(option.key, on ? "1" : "0");
  }
  if (session.SourceSyntax != Syntax::Strict) {
    if (!grouped) settings.SelectGroup(kOptionsGroup);
    settings.WriteSetting(kSyntaxKey, SyntaxName(session.SourceSyntax));
  }
}

}  // namespace quill
