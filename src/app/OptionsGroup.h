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
//   DescriptionFromComments = 1   "Importieren" describes from comments
//   NoteOrigin = 1                "Importieren" notes each record's origin
//   TellStrictSkips = 0           no notice of what the strict reading passed over
void ReadOptionsGroup(SettingsStore& settings, Session& session);
void WriteOptionsGroup(SettingsStore& settings, const Session& session);

}  // namespace quill
