#pragma once

#include <string>
#include <string_view>

#include "app/Session.h"
#include "platform/Paths.h"

namespace quill {

// Shows the open-file requester. The default path is cut at its last separator
// into the starting folder and the proposed name; with no separator after the
// first character, the whole path is the proposed name. "" on Cancel.
std::string AskOpenFile(Session& session, std::string_view title, std::string_view defaultPath,
                        std::string_view filter, bool multiSelect,
                        char separator = kFolderSeparator);
// After a multi-select AskOpenFile: the next chosen file's full path, "" after
// the last.
std::string NextSelectedFile(Session& session);

}  // namespace quill
