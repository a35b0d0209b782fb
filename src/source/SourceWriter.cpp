#include "source/SourceWriter.h"

#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "source/SourceLines.h"

namespace quill {

std::string SourceFileBytes(const LineList& lines, const SourceWriting& writing) {
  std::size_t size = 0;
  ForEachWrittenPiece(lines, writing, [&size](std::string_view piece) { size += piece.size(); });
  std::string bytes;
  bytes.reserve(size);
  ForEachWrittenPiece(lines, writing, [&bytes](std::string_view piece) { bytes += piece; });
  return bytes;
}

int WriteSource(const LineList& sourceLines, const Environment& env, std::string_view fileName,
                const SourceWriting& writing) {
  const std::string path = ResolvePath(env.programDir, fileName);
  return WriteFileSafely(env.files, path, SourceFileBytes(sourceLines, writing)) ? 1 : 0;
}

}  // namespace quill
