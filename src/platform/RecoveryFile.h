#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"

namespace quill {

// A file that must be rewritten where it is (it has several hard links, or its
// folder takes no new file) is cut to nothing before its new bytes are
// written, which no file system makes atomic: a kill in between would lose
// both the old bytes and the new ones. So the new bytes first go, whole and
// synced, into a recovery file, and it goes only once the target is whole
// again. Its layout:
//
//   <content> <content size: 8 bytes, little-endian> <hash of content: 8 bytes>
//   "QsRecov1"
//
// so that a recovery file cut short by a kill proves itself incomplete. It
// stands beside the target, named
//
//   ".quillstash-recovery-" <target's identity>
//
// (not its name, which another hard link of it does not share) or, where that
// folder takes no new file, under that name in the folder "recovery" of the
// per-user data folder.
inline constexpr std::string_view kRecoveryPrefix = ".quillstash-recovery-";

// Where a recovery file of `target` (the final target of a path, no link) may
// stand, beside it first; empty when the target has no identity.
std::vector<std::string> RecoveryPlaces(FileSystem& files, const std::string& target);

// Writes `content` into a recovery file of `target` at the first place that
// takes it, synced; returns its path, or "" when no place took it.
std::string WriteRecoveryFile(FileSystem& files, const std::string& target,
                              std::string_view content);

// The content of a complete recovery file; false when it is cut short, holds
// other bytes than its trailer says, or is no file the program made.
bool ReadCompleteRecovery(FileSystem& files, const std::string& path, std::string& content);

// Writes `content` over the file at `target`, synced, and checks that it reads
// back so.
bool OverwriteInPlace(FileSystem& files, const std::string& target, std::string_view content);

// Before a read of `path`: a recovery file of it whose writer is gone (its
// lock can be had) finishes the rewrite it was made for, and
// files.recovery.onFinished is told; an incomplete one is removed and the
// file is read as it is. While another process holds the lock the reader
// waits for it as long as files.recovery says.
void FinishInterruptedRewrite(FileSystem& files, const std::string& path);

// What the person is told after FinishInterruptedRewrite finished a rewrite,
// and while it waits for the lock of a file that another program rewrites.
std::string FinishedRewriteText(std::string_view fileName);
std::string WaitingForWriterText(std::string_view fileName);

// A hash of 64 bits for the trailer, eight bytes at a time.
std::uint64_t RecoveryHash(std::string_view bytes);

}  // namespace quill
