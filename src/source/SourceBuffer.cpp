#include "source/SourceBuffer.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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

// The file's lines as views into its bytes, which are moved together in
// place so that one CR stands between two lines (the line ends are the
// reading rules' to know, and a procedure's code is then a view of its
// lines). Never longer than the bytes were: every line end is a byte or two.
std::vector<std::string_view> SplitInPlace(std::string& bytes) {
  std::size_t count = 0;
  {
    LineSplitter counter([&count](std::string_view) {
      ++count;
      return true;
    });
    counter.Feed(bytes);
    counter.Finish();
  }
  std::vector<std::string_view> lines;
  lines.reserve(count);
  char* const data = bytes.data();
  const char* const end = data + bytes.size();
  std::size_t written = 0;
  LineSplitter splitter([&](std::string_view line) {
    // Only the last line, when no line end follows it, comes from the
    // splitter's own copy; its bytes are the file's last ones.
    const char* from = line.data() >= data && line.data() <= end ? line.data() : end - line.size();
    if (!lines.empty()) data[written++] = '\r';
    std::memmove(data + written, from, line.size());
    lines.emplace_back(data + written, line.size());
    written += line.size();
    return true;
  });
  splitter.Feed(bytes);
  splitter.Finish();
  bytes.resize(written);
  return lines;
}

void CommitBytes(LineList& lines, std::shared_ptr<std::string> bytes) {
  std::vector<std::string_view> views = SplitInPlace(*bytes);
  lines.AssignViews(std::move(views), std::move(bytes));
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
  if (ends != nullptr) *ends = LineEnds::Of(*bytes);
  CommitBytes(sourceLines, std::move(bytes));
  return status;
}

int LoadSource(LineList& sourceLines, const Environment& env, std::string_view fileName) {
  const ReadStatus status = LoadSourceFile(sourceLines, env, fileName);
  return status == ReadStatus::CannotOpen || status == ReadStatus::NotAFile ? 0 : 1;
}

void SplitSourceLines(std::string_view bytes, LineList& lines, LineEnds* ends) {
  if (ends != nullptr) *ends = LineEnds::Of(bytes);
  CommitBytes(lines, std::make_shared<std::string>(bytes));
}

void SplitSourceBytes(std::string bytes, LineList& lines, LineEnds* ends) {
  if (ends != nullptr) *ends = LineEnds::Of(bytes);
  CommitBytes(lines, std::make_shared<std::string>(std::move(bytes)));
}

}  // namespace quill
