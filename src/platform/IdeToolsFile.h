#pragma once

#include <string>

namespace quill {

// Where the PureBasic IDE keeps its tools for this user: ~/.purebasic/tools.prefs,
// or %APPDATA%\PureBasic\Tools.prefs on Windows; "" when the home folder is
// not known.
std::string DefaultIdeToolsFile();

}  // namespace quill
