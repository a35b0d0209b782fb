#include "source/ProcedurePlaces.h"

#include <string_view>
#include <vector>

#include "source/CommentLines.h"
#include "source/SourceLayout.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

// The first of the comment lines that run up directly to `line` (1-based);
// `line` itself when the line above is no comment.
std::size_t FirstCommentLineAbove(const LineList& lines, std::size_t line) {
  while (line > 1 && IsCommentLine(LineText(lines, line - 2))) --line;
  return line;
}

}  // namespace

std::optional<std::size_t> ProcedureHoldingLine(const LineList& lines,
                                                const ProcedureList& procedures, std::size_t line) {
  if (line >= EndOfCodeLine(lines)) return std::nullopt;
  for (std::size_t i = 0; i < procedures.Count(); ++i) {
    const ProcedureRecord& record = procedures.At(i);
    const auto first = static_cast<std::size_t>(record.StartLine);
    const auto count = static_cast<std::size_t>(record.LineCount);
    if (line >= first && line < first + count) return i;
  }
  return std::nullopt;
}

std::size_t InsertionLineAtCursor(const LineList& lines, const ProcedureList& procedures,
                                  std::size_t line) {
  const std::size_t endOfCode = EndOfCodeLine(lines);
  if (line >= endOfCode) return endOfCode;
  if (const auto holder = ProcedureHoldingLine(lines, procedures, line)) {
    return FirstCommentLineAbove(lines, static_cast<std::size_t>(procedures.At(*holder).StartLine));
  }
  // Inside the comment lines above a procedure the new one goes above them
  // all, so that they stay with the procedure they describe.
  std::size_t below = line;
  while (below < endOfCode && IsCommentLine(LineText(lines, below - 1))) ++below;
  if (below != line && below < endOfCode && ProcedureHoldingLine(lines, procedures, below)) {
    return FirstCommentLineAbove(lines, line);
  }
  return line;
}

std::string DescriptionFromComments(const LineList& lines, std::size_t startLine) {
  std::vector<std::string_view> comments;
  for (std::size_t line = FirstCommentLineAbove(lines, startLine); line < startLine; ++line) {
    comments.push_back(CommentLineText(LineText(lines, line - 1)));
  }
  std::string description;
  for (std::size_t i = 0; i < comments.size(); ++i) {
    if (i > 0) description += "\r\n";
    description += comments[i];
  }
  return description;
}

}  // namespace quill
