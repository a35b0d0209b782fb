#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/Paths.h"

namespace quill {

// Shows the open-file requester and returns the chosen full paths, none on
// Cancel. The default path is cut at its last separator into the starting
// folder and the proposed name; with no separator after the first character,
// the whole path is the proposed name.
std::vector<std::string> AskOpenFile(Dialogs& dialogs, std::string_view title,
                                     std::string_view defaultPath, std::string_view filter,
                                     bool multiSelect, char separator = kFolderSeparator);

// The same, telling apart from Cancel a choice too long for the requester's
// result area of 10,000 characters, which gives none as well: `tooLong` is
// then true.
std::vector<std::string> AskOpenFile(Dialogs& dialogs, std::string_view title,
                                     std::string_view defaultPath, std::string_view filter,
                                     bool multiSelect, bool& tooLong,
                                     char separator = kFolderSeparator);

// Shows the save-file requester, the default path cut as for AskOpenFile, and
// returns the path named; "" on Cancel.
std::string AskSaveFile(Dialogs& dialogs, std::string_view title, std::string_view defaultPath,
                        std::string_view filter, char separator = kFolderSeparator);

}  // namespace quill
