#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/InputReader.h"

namespace quill {

// Replaces the file at `path` with `content` so that a failure at any step
// leaves the old file whole: the content goes to a temporary file in the same
// folder, is synced, and only then renamed over the target. A symbolic link is
// written through to the file it names, and the file stays the same file: its
// permission bits (less setuid and setgid), owner and group. Where the folder
// allows no new file but the file itself is writable, or the file has more
// than one hard link, the file is rewritten in place, read back, and given its
// old bytes again when that failed (the one write that a crash could catch half
// done). A read-only file, a device, a pipe, a folder and a link that never
// ends in a name are refused. Stale temporary files of the target's earlier,
// killed writers are removed first. Returns false, with the target untouched
// and no temporary file left behind, when the content could not be written.
bool WriteFileSafely(FileSystem& files, const std::string& path, std::string_view content);

// Hands a file's content out piece by piece, in order, to the function given.
using ContentPieces = std::function<void(const std::function<void(std::string_view)>&)>;

// The same for content that is never held whole: `pieces` is asked for it once,
// and its pieces go to the temporary file through a buffer of a fixed size.
// Only the in-place rewrite, which must be able to compare and restore, builds
// the whole content first.
bool WriteFileSafely(FileSystem& files, const std::string& path, const ContentPieces& pieces);

// The same for content made from bytes that may turn out untrue once made
// (a mapped input file that another writer cut short): `stillTrue` is asked
// once all of it is made, before the target is touched; false leaves the
// target as it was, with the failure ChangedWhileRead.
bool WriteFileSafely(FileSystem& files, const std::string& path, const ContentPieces& pieces,
                     const std::function<bool()>& stillTrue);

}  // namespace quill
