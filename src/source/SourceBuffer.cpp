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

void CommitBytes(LineList& lines, std::shared_ptr<std::string> bytes, LineEnds* ends) {
  SplitLines split = SplitInPlace(*bytes, ends);
  lines.AssignSpans(std::move(split.spans), std::move(bytes), std::move(split.longLines));
  lines.MoveLast();
}

// Reads the file into `bytes`; `onOpen` runs once it is open, before a byte
// is read. A failed read counts as the end of the file: what came before it
// stays.
ReadStatus ReadSourceBytes(const Environment& env, std::string_view fileName,
                           const std::function<void(std::string_view)>& onBytes,
                           const std::function<void()>& onOpen, std::string& bytes) {
  return ReadWholeFile(env.files, ResolvePath(env.programDir, fileName), bytes, onOpen, onBytes);
}

}  // namespace

ReadStatus LoadSourceFile(LineList& sourceLines, const Environment& env, std::string_view fileName,
                          const std::function<void(std::string_view)>& onBytes, LineEnds* ends) {
  auto bytes = std::make_shared<std::string>();
  bool opened = false;
  const ReadStatus status = ReadSourceBytes(
      env, fileName, onBytes,
      [&] {
        opened = true;
        // Once the file is open its lines replace the old ones whatever the
        // reads bring, so the old ones go first: a large source is never held
        // twice.
        sourceLines.Clear();
      },
      *bytes);
  if (!opened) return status;
  CommitBytes(sourceLines, std::move(bytes), ends);
  return status;
}

ReadStatus ReadSourceFile(const Environment& env, std::string_view fileName,
                          const std::function<void(std::string_view)>& onBytes,
                          std::string& bytes) {
  bytes.clear();
  return ReadSourceBytes(
      env, fileName, onBytes, [] {}, bytes);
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
