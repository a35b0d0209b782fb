#include "app/OptionSettings.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace quill {
namespace {

constexpr std::string_view kOptionsGroup = "Options";

// One key of the group: its value when absent, and how the session holds it.
struct OptionRow {
  std::string_view key;
  std::string_view absent;
  std::string (*get)(const Session& session);
  void (*set)(Session& session, std::string_view value);
};

// One row per key; a new setting is a new row.
constexpr OptionRow kOptionRows[] = {
    {"KeepLineEnds", "0",
     [](const Session& session) {
       return std::string(session.SourceRule == SourceWriteRule::KeepLineEnds ? "1" : "0");
     },
     [](Session& session, std::string_view value) {
       session.SourceRule =
           value == "1" ? SourceWriteRule::KeepLineEnds : SourceWriteRule::Standard;
     }},
};

bool WasRead(const Session& session, std::string_view key) {
  return std::find(session.OptionKeysRead.begin(), session.OptionKeysRead.end(), key) !=
         session.OptionKeysRead.end();
}

}  // namespace

void ReadOptionSettings(SettingsStore& settings, Session& session) {
  session.OptionKeysRead.clear();
  const bool found = settings.SelectGroup(kOptionsGroup);
  for (const OptionRow& row : kOptionRows) {
    // A value no row knows means the key is absent; it is not written back.
    const std::string value = found ? settings.ReadSetting(row.key, "") : std::string();
    row.set(session, value.empty() ? row.absent : std::string_view(value));
    if (!value.empty()) session.OptionKeysRead.emplace_back(row.key);
  }
}

void WriteOptionSettings(SettingsStore& settings, const Session& session) {
  bool grouped = false;
  for (const OptionRow& row : kOptionRows) {
    const std::string value = row.get(session);
    if (value == row.absent && !WasRead(session, row.key)) continue;
    if (!grouped) settings.SelectGroup(kOptionsGroup);
    grouped = true;
    settings.WriteSetting(row.key, value);
  }
}

}  // namespace quill
