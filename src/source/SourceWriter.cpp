#include "source/SourceWriter.h"

#include <cstddef>
#include <functional>
#include <string>

#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "source/ByteOrderMark.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

constexpr std::size_t kWriteChunkSize = std::size_t{1} << 16;

// Gathers the pieces into chunks of 64 KB for `sink`: millions of short
// lines then cost one call each into the file layer.
class ChunkedPieces {
 public:
  explicit ChunkedPieces(const std::function<void(std::string_view)>& sink) : sink_(sink) {
    chunk_.reserve(kWriteChunkSize);
  }
  void operator()(std::string_view piece) {
    if (chunk_.size() + piece.size() > kWriteChunkSize && !chunk_.empty()) {
      sink_(chunk_);
      chunk_.clear();
    }
    chunk_ += piece;
  }
  void Finish() {
    if (!chunk_.empty()) sink_(chunk_);
    chunk_.clear();
  }

 private:
  const std::function<void(std::string_view)>& sink_;
  std::string chunk_;
};

// The first of the comment and empty lines that close the text (the count
// when there is none), as the IDE's options block finds them
// (IdeOptionsCursor.cpp).
std::size_t FirstClosingCommentLine(const LineList& lines) {
  std::size_t first = lines.Count();
  while (first > 0) {
    std::string_view text = lines.At(first - 1);
    if (first == 1) text = WithoutByteOrderMark(text);
    if (!text.empty() && text.front() != ';') break;
    --first;
  }
  return first;
}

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
    ChunkedPieces chunks(sink);
    ForEachWrittenPiece(sourceLines, writing, chunks);
    chunks.Finish();
  };
  return WriteFileSafely(env.files, path, pieces) ? 1 : 0;
}

int WriteSourceEditingClosingLines(const LineList& sourceLines, const Environment& env,
                                   std::string_view fileName, const SourceWriting& writing,
                                   const std::function<void(std::string&)>& editClosingLines) {
  const std::string path = ResolvePath(env.programDir, fileName);
  const std::size_t closing = FirstClosingCommentLine(sourceLines);
  std::string closingBytes;
  ForEachWrittenPieceOf(sourceLines, writing, closing, sourceLines.Count(),
                        [&closingBytes](std::string_view piece) { closingBytes += piece; });
  editClosingLines(closingBytes);
  const ContentPieces pieces = [&](const std::function<void(std::string_view)>& sink) {
    ChunkedPieces chunks(sink);
    ForEachWrittenPieceOf(sourceLines, writing, 0, closing, chunks);
    chunks(closingBytes);
    chunks.Finish();
  };
  return WriteFileSafely(env.files, path, pieces) ? 1 : 0;
}

}  // namespace quill
