#pragma once

#include <string>
#include <string_view>

namespace quill {

// A path of ours as the Windows file functions take it. One of MAX_PATH
// characters or more, which they would refuse, becomes its full form behind
// "\\?\" (or "\\?\UNC\" for a network share), which reaches paths of up to
// 32,767 characters; a shorter one stays as it is.
std::wstring FileSystemPath(std::string_view path);

}  // namespace quill
