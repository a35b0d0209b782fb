#pragma once

#include <optional>
#include <string>

#include "app/Session.h"
#include "source/CursorLine.h"
#include "source/Syntax.h"
#include "ui/Toolkit.h"

namespace quill {

// `quillstash --pick [--word WORD] [--at LINE[xCOLUMN]] [--syntax RULES] FILE`: the PureBasic
// IDE's tool "Prozedur suchen und einfügen".
struct PickRequest {
  std::string word;
  CursorPlace at;  // line 0: at the end of the code
  // The reading of FILE; the settings' when none is given.
  std::optional<Syntax> syntax;
  std::string file;
};

// The request when the words are a --pick call; nothing otherwise. `error`
// says what is wrong with a --pick call that cannot be run.
std::optional<PickRequest> PickOfTheCommandLine(int argc, const char* const* argv,
                                                std::string& error);

// Only the search window, on the library named in the settings, searching
// for the word at once: the hit chosen ("In Quellcode einfügen" or Enter)
// goes into FILE at the place as quillstash-cli insert --at puts it, and the
// file is written with each line's own line end; Escape or the close box
// end the run with the file untouched. Nothing else is written: no
// settings, no list, no start-up copy. session.ProgramDir must be set.
// Returns the exit code: 0 after an insert or a cancel, 1 when the file
// could not be read, placed into or written.
int RunPicker(Session& session, Toolkit& toolkit, const PickRequest& request);

}  // namespace quill
