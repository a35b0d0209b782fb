#pragma once

#include "app/Session.h"
#include "app/SettingsStore.h"

namespace quill {

// The group "Options" of the settings file: the program's own switches beyond
// the Parts, one key each, "1" on and "0" off; any other value, or none,
// keeps the default, which is the Parts' behaviour (or, for a question that
// only helps, asking). The program never changes them itself; a switch that
// differs from its default is written back at exit.
//   [Options]
//   KeepLineEnds = 1            the program's own writes of the source keep
//                               each line's end and cut nothing (the edit rule)
//   AskForCalledProcedures = 0  ">>" and "<<" take no called procedures along
//                               and do not ask

// Reads the group into the session; every switch its default when it is missing.
void ReadOptionSettings(SettingsStore& settings, Session& session);
// Adds the group to a settings file open for writing, when a switch is not
// at its default.
void WriteOptionSettings(SettingsStore& settings, const Session& session);

}  // namespace quill
