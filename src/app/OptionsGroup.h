#pragma once

#include "app/Session.h"
#include "app/SettingsStore.h"

namespace quill {

// The group "Options" of the settings file: what the program does beyond the
// Parts, one key per setting, each read and written in a function of its own
// below. An absent or unknown value means the Parts' behaviour, and only keys
// that differ from it are written (no group at all when none does).
//
//   [Options]
//   Syntax = Strict | PureBasic   the reading of sources (Session::SourceSyntax)
void ReadOptionsGroup(SettingsStore& settings, Session& session);
void WriteOptionsGroup(SettingsStore& settings, const Session& session);

}  // namespace quill
