#pragma once

#include <cstdint>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/Paths.h"

namespace quill {

inline constexpr std::int32_t kNoSuchFile = -1;
inline constexpr std::int32_t kIsFolder = -2;
// A device, a pipe or a socket: something that exists but is no file.
inline constexpr std::int32_t kIsNoFile = -3;

// -1 for an empty path or nothing of that name, -2 for a folder (one trailing
// separator ignored; after a file's name it names nothing, so -1), -3 for a device, pipe or socket,
// otherwise the size in bytes (its low 32 bits). A relative path names a file below `programDir`.
std::int32_t QueryFileSize(FileSystem& files, std::string_view programDir, std::string_view path,
                           char separator = kFolderSeparator);

// The same with the whole size: a file of 3 GiB is no missing one, nor one of
// 4 GiB an empty one.
std::int64_t QueryWholeFileSize(FileSystem& files, std::string_view programDir,
                                std::string_view path, char separator = kFolderSeparator);

}  // namespace quill
