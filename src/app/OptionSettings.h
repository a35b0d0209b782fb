#pragma once

#include "app/Session.h"
#include "app/SettingsStore.h"

namespace quill {

// The group "Options" of the settings file: the program's own settings
// beyond the Parts, one key each. An absent key means the Parts' behaviour.
// The program never changes them itself; a key the file held, or one whose
// value differs from its absent value, is written back at exit.
//   [Options]
//   KeepLineEnds = 1    the program's own writes of the source keep each
//                       line's end and cut nothing (the edit rule)

// Reads the group into the session; every key absent when it is missing.
void ReadOptionSettings(SettingsStore& settings, Session& session);
// Adds the group to a settings file open for writing, when it has a key.
void WriteOptionSettings(SettingsStore& settings, const Session& session);

}  // namespace quill
