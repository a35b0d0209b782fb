#include "source/SourceWriter.h"

#include <cstddef>
#include <functional>
#include <string>

#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

constexpr std::size_t kWriteChunkSize = std::size_t{1} << 16;

}  // namespace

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
  // Written as it is laid out, a chunk at a time: the file's bytes are never
  // held whole beside the lines.
  const ContentPieces pieces = [&](const std::function<void(std::string_view)>& sink) {
    std::string chunk;
    chunk.reserve(kWriteChunkSize);
    ForEachWrittenPiece(sourceLines, writing, [&](std::string_view piece) {
      if (chunk.size() + piece.size() > kWriteChunkSize && !chunk.empty()) {
        sink(chunk);
        chunk.clear();
      }
      chunk += piece;
    });
    if (!chunk.empty()) sink(chunk);
  };
  return WriteFileSafely(env.files, path, pieces) ? 1 : 0;
}

}  // namespace quill
