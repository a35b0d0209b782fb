#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "platform/Environment.h"
#include "platform/SafeWrite.h"

namespace quill {

// The 19 bytes at the very start of a line that open the PureBasic editor's
// settings block; that line and every line after it are never written.
inline constexpr std::string_view kSettingsMarker = "; ExecutableFormat=";

// Replaces `sourceLines` with the lines of the file (CR LF, LF, a lone CR or a
// NUL end a line; at least one line is always added; the last line becomes
// current). A relative name names a file below ProgramDir. Returns 1, or 0 when
// the file cannot be opened, leaving SourceLines exactly as it was. A read error
// part way ends the file there.
int LoadSource(LineList& sourceLines, const Environment& env, std::string_view fileName);

// LoadSource that tells a complete read from one that broke off part way: on
// ReadError SourceLines holds the lines read before the error, which a caller
// must not mistake for the whole file (start-up would otherwise write the cut
// text back over the source). CannotOpen leaves SourceLines as it was.
// `onBytes`, when given, sees every chunk of the file as it is read, so that a
// caller can fingerprint what was loaded without reading the file again.
ReadStatus LoadSourceFile(LineList& sourceLines, const Environment& env, std::string_view fileName,
                          const std::function<void(std::string_view)>& onBytes = {});

// Writes the lines to the file, each line followed by CR LF, up to the first
// line that begins with the settings marker. Returns 1, or 0 when the file
// could not be written, in which case the old file is untouched. Shows nothing.
int WriteSource(const LineList& sourceLines, const Environment& env, std::string_view fileName);

// How many lines, from the first, WriteSource writes: those before the first
// line that begins with the settings marker.
std::size_t WrittenLineCount(const LineList& lines);

// Hands the bytes WriteSource writes for these lines to `sink`, a piece at a
// time: each written line, then its CR LF.
template <typename Sink>
void ForEachWrittenPiece(const LineList& lines, Sink&& sink) {
  const std::size_t written = WrittenLineCount(lines);
  for (std::size_t i = 0; i < written; ++i) {
    sink(std::string_view(lines.At(i)));
    sink(std::string_view("\r\n"));
  }
}

// The bytes WriteSource writes for these lines.
std::string SourceFileBytes(const LineList& lines);

// Splits file bytes into lines by the reading rules of LoadSource.
void SplitSourceLines(std::string_view bytes, LineList& lines);
// The same for bytes the lines then keep and view into, without a copy.
void SplitSourceBytes(std::string bytes, LineList& lines);

}  // namespace quill
