#include "platform/FileSize.h"

namespace quill {

std::int64_t QueryWholeFileSize(FileSystem& files, std::string_view programDir,
                                std::string_view path, char separator) {
  if (path.empty()) return kNoSuchFile;
  // A lone separator is the root folder, not an empty path.
  const bool endsInSeparator = path.size() > 1 && path.back() == separator;
  if (endsInSeparator) path.remove_suffix(1);
  const PathInfo info = files.Query(ResolvePath(programDir, path));
  switch (info.kind) {
    case PathKind::Missing:
      return kNoSuchFile;
    case PathKind::Folder:
      return kIsFolder;
    case PathKind::Other:
      return kIsNoFile;
    case PathKind::File:
      break;
  }
  // "main.pb/" asks for a folder; a file of that name is not one.
  if (endsInSeparator) return kNoSuchFile;
  return static_cast<std::int64_t>(info.size);
}

std::int32_t QueryFileSize(FileSystem& files, std::string_view programDir, std::string_view path,
                           char separator) {
  const std::int64_t size = QueryWholeFileSize(files, programDir, path, separator);
  if (size < 0) return static_cast<std::int32_t>(size);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(size));
}

}  // namespace quill
