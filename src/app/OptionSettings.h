#pragma once

#include "app/Session.h"
#include "app/SettingsStore.h"

namespace quill {

// The group "Options" of the settings file: the program's own switches beyond
// the Parts, one key each, "1" on and "0" off; any other value, or none,
// keeps the default, which is the Parts' behaviour (or, for a question that
// only helps, asking). Of them the program changes only the reading itself
// (from the lists' menu); a value that differs from its default is written
// back at exit.
//   [Options]
//   KeepLineEnds = 1            the program's own writes of the source keep
//                               each line's end and cut nothing (the edit rule;
//                               run by the PureBasic IDE they always do)
//   AskForCalledProcedures = 0  ">>" and "<<" take no called procedures along
//                               and do not ask
//   DescriptionFromComments = 1 "Importieren" describes from comments
//   NoteOrigin = 1              "Importieren" notes each record's origin
//   TellStrictSkips = 0         no notice of what the strict reading passed over
// and, in the same group, the reading of sources when it is not the strict one:
//   Syntax = PureBasic          ("Strict", any other value or none: strict)

// Reads the group into the session; every switch its default when it is missing.
void ReadOptionSettings(SettingsStore& settings, Session& session);
// Adds the group to a settings file open for writing, when a switch is not
// at its default.
void WriteOptionSettings(SettingsStore& settings, const Session& session);

}  // namespace quill
