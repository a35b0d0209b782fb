#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"

namespace quill::cli {

// The line end of each line of a file's bytes, as the reading rules cut them
// (CR LF, LF or a lone CR; "" for a last line without one), so that an edit
// gives every line back the end it had, also in a file that mixes them.
std::vector<std::string> LineEndsOf(std::string_view bytes);

// Gives the `count` lines inserted at 0-based `index` their ends: those of the
// line they follow (the line they precede when they open the file). When they
// follow a last line without an end, that line gets `fallback` and the new
// lines keep the file ending without one.
void EndInsertedLines(std::vector<std::string>& ends, std::size_t index, std::size_t count,
                      std::string_view fallback);

// The lines, each followed by its end.
std::string JoinWithEnds(const LineList& lines, const std::vector<std::string>& ends);

}  // namespace quill::cli
