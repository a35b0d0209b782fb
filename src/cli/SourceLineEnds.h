#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"

namespace quill::cli {

// The end of one line: a byte per line, since a source at the format's limit
// has millions of them.
enum class LineEnd : std::uint8_t { None, Lf, CrLf, Cr };
using LineEnds = std::vector<LineEnd>;

// The bytes of a line end, and the line end of such bytes ("" for none).
std::string_view BytesOf(LineEnd end);
LineEnd LineEndOf(std::string_view bytes);

// The line end of each line of a file's bytes, as the reading rules cut them
// (CR LF, LF or a lone CR; None for a last line without one), so that an edit
// gives every line back the end it had, also in a file that mixes them.
LineEnds LineEndsOf(std::string_view bytes);

// Gives the `count` lines inserted at 0-based `index` their ends: those of the
// line they follow (the line they precede when they open the file). When they
// follow a last line without an end, that line gets `fallback` and the new
// lines keep the file ending without one.
void EndInsertedLines(LineEnds& ends, std::size_t index, std::size_t count,
                      std::string_view fallback);

// The lines [first, lines.Count()), each followed by its end.
std::string JoinWithEnds(const LineList& lines, const LineEnds& ends, std::size_t first = 0);

}  // namespace quill::cli
