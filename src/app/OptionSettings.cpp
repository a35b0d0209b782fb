#include "app/OptionSettings.h"

#include <string>
#include <string_view>

#include "platform/PlainText.h"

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
};

}  // namespace

void ReadOptionSettings(SettingsStore& settings, Session& session) {
  const bool found = settings.SelectGroup(kOptionsGroup);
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
}

}  // namespace quill
