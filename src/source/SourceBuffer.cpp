#include "source/SourceBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "source/InPlaceSplit.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

constexpr std::size_t kReadChunkSize = std::size_t{1} << 16;

void CommitBytes(LineList& lines, std::shared_ptr<std::string> bytes, LineEnds* ends) {
  SplitLines split = SplitInPlace(*bytes, ends);
  lines.AssignSpans(std::move(split.spans), std::move(bytes), std::move(split.longLines));
  lines.MoveLast();
}

}  // namespace

ReadStatus LoadSourceFile(LineList& sourceLines, const Environment& env, std::string_view fileName,
                          const std::function<void(std::string_view)>& onBytes, LineEnds* ends) {
  const std::string path = ResolvePath(env.programDir, fileName);
  auto bytes = std::make_shared<std::string>();
  bool opened = false;
  // A failed read counts as the end of the file: what came before it stays.
  const ReadStatus status = ReadInput(
      env.files, path, InputChunks{kReadChunkSize, 0},
      [&](std::uint64_t size) {
        opened = true;
        // Once the file is open its lines replace the old ones whatever the
        // reads bring, so the old ones go first: a large source is never held
        // twice.
        sourceLines.Clear();
        bytes->reserve(static_cast<std::size_t>(size));
      },
      [&](std::string_view chunk) {
        if (onBytes) onBytes(chunk);
        bytes->append(chunk);
        return true;
      });
  if (!opened) return status;
  CommitBytes(sourceLines, std::move(bytes), ends);
  return status;
}

int LoadSource(LineList& sourceLines, const Environment& env, std::string_view fileName) {
  const ReadStatus status = LoadSourceFile(sourceLines, env, fileName);
  return status == ReadStatus::CannotOpen || status == ReadStatus::NotAFile ? 0 : 1;
}

void SplitSourceLines(std::string_view bytes, LineList& lines, LineEnds* ends) {
  CommitBytes(lines, std::make_shared<std::string>(bytes), ends);
}

void SplitSourceBytes(std::string bytes, LineList& lines, LineEnds* ends) {
  CommitBytes(lines, std::make_shared<std::string>(std::move(bytes)), ends);
}

}  // namespace quill
