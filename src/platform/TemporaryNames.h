#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quill {

// A safe write's temporary file stands beside its target under a name that
// says whose it is:
//
//   ".quillstash-" <writer's process id> "-" <target's file name> "-" <tail>
//
// where the tail is six letters and digits that make the name free. A writer
// that was killed leaves its file behind; the next write of the same target
// knows it by the name and removes it once that process is gone, and only when
// it is what the writer made: a regular file, no link, of the running user,
// with nobody holding the target's lock.
inline constexpr std::string_view kTemporaryPrefix = ".quillstash-";
inline constexpr std::size_t kTemporaryTailSize = 6;

// The target's own name, the part of its path after its folder.
std::string TargetName(std::string_view target);

// Everything up to the tail.
std::string TemporaryNameStem(std::string_view targetName, std::uint64_t processId);

// The writer's process id when `entry` (a name in the target's folder) is a
// temporary file of the target named `targetName`; nothing otherwise.
std::optional<std::uint64_t> TemporaryWriter(std::string_view entry, std::string_view targetName);

}  // namespace quill
