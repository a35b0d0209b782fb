#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Paths.h"
#include "shell/Session.h"

namespace quill {

inline constexpr std::int32_t kNoSuchFile = -1;
inline constexpr std::int32_t kIsFolder = -2;

// -1 for an empty path or nothing of that name, -2 for a folder (one trailing
// separator ignored), otherwise the size in bytes (its low 32 bits). A relative
// path names a file below ProgramDir.
std::int32_t QueryFileSize(Session& session, std::string_view path,
                           char separator = kFolderSeparator);

// The first argument of a raw Windows command line: words are cut at runs of
// spaces; a word that begins with a double quote runs to the next one (or the
// end) and loses its quotes; the first word is the program itself.
std::string CommandLineArgument(std::string_view commandLine);

// The first argument as the shell split it (argv[1]), "" when there is none.
std::string FirstArgument(int argc, const char* const* argv);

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
