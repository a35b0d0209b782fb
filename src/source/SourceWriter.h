#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "platform/Environment.h"
#include "source/LineEnds.h"
#include "source/SourceLayout.h"
#include "source/SourceLines.h"

namespace quill {

// The two ways the source's lines go back into a file; the caller chooses.
enum class SourceWriteRule {
  // The Parts' rule, for the desktop program's own writes: every line
  // followed by CR LF, the last one included, up to the first cut line.
  Standard,
  // The edit rule: every line followed by its own line end, the last one by
  // none when it had none; nothing is cut, so the file differs only where an
  // edit went in.
  KeepLineEnds,
};

struct SourceWriting {
  SourceWriteRule rule = SourceWriteRule::Standard;
  // KeepLineEnds: the lines' ends, index for index; without them (or for a
  // line beyond them) CR LF.
  const LineEnds* ends = nullptr;
};

// Hands the bytes that a write of the lines from 0-based `first` to before
// `last` gives to `sink`, a piece at a time: each written line, then its
// line end.
template <typename Sink>
void ForEachWrittenPieceOf(const LineList& lines, const SourceWriting& writing, std::size_t first,
                           std::size_t last, Sink&& sink) {
  if (writing.rule == SourceWriteRule::Standard) {
    const std::size_t written = std::min(last, WrittenLineCount(lines));
    for (std::size_t i = first; i < written; ++i) {
      sink(std::string_view(lines.At(i)));
      sink(std::string_view("\r\n"));
    }
    return;
  }
  const LineEnds none;
  const LineEnds& ends = writing.ends != nullptr ? *writing.ends : none;
  for (std::size_t i = first; i < std::min(last, lines.Count()); ++i) {
    sink(std::string_view(lines.At(i)));
    const LineEnd end = i < ends.Count() ? ends.At(i) : LineEnd::CrLf;
    if (end != LineEnd::None) sink(LineEndBytes(end));
  }
}

// The same for all the lines.
template <typename Sink>
void ForEachWrittenPiece(const LineList& lines, const SourceWriting& writing, Sink&& sink) {
  ForEachWrittenPieceOf(lines, writing, 0, lines.Count(), std::forward<Sink>(sink));
}

template <typename Sink>
void ForEachWrittenPiece(const LineList& lines, Sink&& sink) {
  ForEachWrittenPiece(lines, SourceWriting{}, std::forward<Sink>(sink));
}

// The bytes a write of these lines gives.
std::string SourceFileBytes(const LineList& lines, const SourceWriting& writing = {});

// Writes the lines to the file by the rule (safely: the old file stays
// untouched when the write fails). Returns 1, or 0 when the file could not be
// written. Shows nothing. A relative name names a file below ProgramDir.
int WriteSource(const LineList& sourceLines, const Environment& env, std::string_view fileName,
                const SourceWriting& writing = {});

// WriteSource, the bytes of the comment and empty lines that close the text
// (where the PureBasic IDE keeps its options block) first handed to
// `editClosingLines` as one text, to be changed there (KeepIdeViewAfterInsert);
// the lines above them go out as they are laid out, never built whole.
int WriteSourceEditingClosingLines(const LineList& sourceLines, const Environment& env,
                                   std::string_view fileName, const SourceWriting& writing,
                                   const std::function<void(std::string&)>& editClosingLines);

}  // namespace quill
