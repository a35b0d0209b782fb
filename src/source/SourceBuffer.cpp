#include "source/SourceBuffer.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/Paths.h"
#include "platform/SafeWrite.h"
#include "source/LineSplitter.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

constexpr std::size_t kReadChunkSize = std::size_t{1} << 16;

// Splits into SourceLines' future store. With the file's size known, the store
// is sized ahead from the density of lines so far: growing it by doubling would
// hold the old and the new array at once, and leave it with up to twice the
// room it needs, and for millions of lines each array is as large as a good
// part of the file.
class LineStore {
 public:
  explicit LineStore(std::size_t expectedBytes = 0) : expectedBytes_(expectedBytes) {}
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;

  void Expect(std::size_t expectedBytes) { expectedBytes_ = expectedBytes; }

  void Feed(std::string_view bytes) {
    splitter_.Feed(bytes);
    consumed_ += bytes.size();
    ReserveForTheRest();
  }

  std::vector<std::string> Finish() {
    splitter_.Finish();
    return std::move(lines_);
  }

 private:
  struct Append {
    std::vector<std::string>* lines;
    bool operator()(std::string_view line) const {
      lines->emplace_back(line);
      return true;
    }
  };

  // When the lines so far, scaled to the whole file, would not fit, makes room
  // for that many and a sixteenth more; never for more lines than the file has
  // bytes. A file that turns out longer than its size said grows as usual.
  void ReserveForTheRest() {
    if (consumed_ == 0 || consumed_ >= expectedBytes_) return;
    const double scale = static_cast<double>(expectedBytes_) / static_cast<double>(consumed_);
    const double projected = static_cast<double>(lines_.size() + 1) * scale;
    if (projected <= static_cast<double>(lines_.capacity())) return;
    const auto wanted = static_cast<std::size_t>(projected * (1.0 + 1.0 / 16.0)) + 16;
    lines_.reserve(std::min(wanted, expectedBytes_ + 1));
  }

  std::vector<std::string> lines_;
  LineSplitter<Append> splitter_{Append{&lines_}};
  std::size_t expectedBytes_;
  std::size_t consumed_ = 0;
};

void CommitLines(LineList& lines, std::vector<std::string> newLines) {
  lines.Assign(std::move(newLines));
  lines.MoveLast();
}

}  // namespace

ReadStatus LoadSourceFile(LineList& sourceLines, const Environment& env, std::string_view fileName,
                          const std::function<void(std::string_view)>& onBytes, LineEnds* ends) {
  const std::string path = ResolvePath(env.programDir, fileName);
  LineStore splitter;
  bool opened = false;
  LineEnds readEnds;
  // A failed read counts as the end of the file: what came before it stays.
  const ReadStatus status = ReadInput(
      env.files, path, InputChunks{kReadChunkSize, 0},
      [&](std::uint64_t size) {
        opened = true;
        // Once the file is open its lines replace the old ones whatever the
        // reads bring, so the old ones go first: a large source is never held
        // twice.
        sourceLines.Assign({});
        splitter.Expect(static_cast<std::size_t>(size));
      },
      [&](std::string_view chunk) {
        if (onBytes) onBytes(chunk);
        splitter.Feed(chunk);
        if (ends != nullptr) readEnds.Feed(chunk);
        return true;
      });
  if (!opened) return status;
  CommitLines(sourceLines, splitter.Finish());
  if (ends != nullptr) {
    readEnds.Finish();
    *ends = std::move(readEnds);
  }
  return status;
}

int LoadSource(LineList& sourceLines, const Environment& env, std::string_view fileName) {
  const ReadStatus status = LoadSourceFile(sourceLines, env, fileName);
  return status == ReadStatus::CannotOpen || status == ReadStatus::NotAFile ? 0 : 1;
}

void SplitSourceLines(std::string_view bytes, LineList& lines, LineEnds* ends) {
  LineStore splitter;
  splitter.Feed(bytes);
  CommitLines(lines, splitter.Finish());
  if (ends != nullptr) *ends = LineEnds::Of(bytes);
}

}  // namespace quill
