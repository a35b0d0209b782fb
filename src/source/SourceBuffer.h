#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "platform/Environment.h"
#include "platform/SafeWrite.h"
#include "source/LineEnds.h"
#include "source/SourceLines.h"
#include "source/SourceWriter.h"

namespace quill {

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
// `ends`, when given, gets every line's own line end (left as it was when the
// file cannot be opened).
ReadStatus LoadSourceFile(LineList& sourceLines, const Environment& env, std::string_view fileName,
                          const std::function<void(std::string_view)>& onBytes = {},
                          LineEnds* ends = nullptr);

// LoadSourceFile's read alone: the file's bytes into `bytes`, each chunk seen
// by `onBytes` as it is read, for a caller that cuts them into lines later
// (SplitSourceBytes gives the lines LoadSourceFile would have), on another
// thread, say. `bytes` stays empty when the file cannot be opened.
ReadStatus ReadSourceFile(const Environment& env, std::string_view fileName,
                          const std::function<void(std::string_view)>& onBytes, std::string& bytes);

// Splits file bytes into lines by the reading rules of LoadSource, and, when
// given, into their line ends.
void SplitSourceLines(std::string_view bytes, LineList& lines, LineEnds* ends = nullptr);
// The same for bytes the lines then keep and view into, without a copy.
void SplitSourceBytes(std::string bytes, LineList& lines, LineEnds* ends = nullptr);

}  // namespace quill
