#include "source/SourceEditing.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "source/ByteOrderMark.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

// An empty line, the pieces of `code` cut at every CR (an LF stays inside its
// piece), an empty line.
std::vector<std::string> ProcedureBlock(std::string_view code) {
  std::vector<std::string> block;
  block.emplace_back();
  std::size_t from = 0;
  for (;;) {
    const auto cr = code.find('\r', from);
    if (cr == std::string_view::npos) break;
    block.emplace_back(code.substr(from, cr - from));
    from = cr + 1;
  }
  block.emplace_back(code.substr(from));
  block.emplace_back();
  return block;
}

std::ptrdiff_t IndexOfLine(std::int64_t line) {
  return static_cast<std::ptrdiff_t>(line - 1);
}

}  // namespace

void InsertProcedureText(LineList& lines, const ProcedureRecord& record, int after,
                         LineEnds* ends) {
  const ByteOrderMarkKeeper keeper(lines);
  lines.MoveToIndex(IndexOfLine(record.StartLine));
  // Going in before a line is going in after the line above it, or at the front.
  if (after == 0 && lines.HasCurrent()) lines.MoveToIndex(lines.CurrentIndex() - 1);
  const std::vector<std::string> block = ProcedureBlock(record.Code());
  const auto at = static_cast<std::size_t>(lines.CurrentIndex() + 1);
  if (ends != nullptr) ends->Insert(at, block.size());
  lines.AddRunAfterCurrent(block);
}

int DeleteSourceLines(LineList& lines, int firstLine, int lineCount, LineEnds* ends) {
  if (firstLine < 1) return 0;
  lines.MoveToIndex(IndexOfLine(firstLine));
  if (static_cast<std::size_t>(firstLine) > lines.Count() || lineCount <= 0) return 0;

  const ByteOrderMarkKeeper keeper(lines);
  const auto first = static_cast<std::size_t>(firstLine - 1);
  const auto removed = lines.EraseRun(first, static_cast<std::size_t>(lineCount));
  if (ends != nullptr) ends->Erase(first, removed);
  // Each removal moves on to the line that followed, so that line ends up
  // current; only when the run reached the end does the line before it stay.
  if (first < lines.Count()) lines.MakeCurrent(static_cast<std::ptrdiff_t>(first));
  return static_cast<int>(removed);
}

}  // namespace quill
