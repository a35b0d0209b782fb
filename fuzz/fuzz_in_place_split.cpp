// Cuts arbitrary bytes into lines in place in parts side by side, which must
// give byte for byte what the one-part split gives, and what the reading
// rules give (LineSplitter, LineEnds::Of). The first input byte picks the
// number of parts (2 to 17), so that the shares fall on every kind of place:
// inside a CR LF, between line ends, in a run of NULs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "source/InPlaceSplit.h"
#include "source/LineSplitter.h"

namespace {

using namespace quill;

std::string_view LineOf(const std::string& bytes, const SplitLines& lines, std::size_t index) {
  const LineSpan span = lines.spans[index];
  const LongLine line =
      span.IsLong() ? lines.longLines[span.Offset()] : LongLine{span.Offset(), span.Length()};
  return std::string_view(bytes).substr(line.offset, line.length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t parts = std::size_t{2} + data[0] % 16;
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::string whole = input;
  LineEnds wholeEnds;
  const SplitLines onePart = SplitInPlaceInParts(whole, &wholeEnds, 1);
  std::string cut = input;
  LineEnds cutEnds;
  const SplitLines inParts = SplitInPlaceInParts(cut, &cutEnds, parts);

  FUZZ_CHECK(cut == whole);
  FUZZ_CHECK(inParts.spans == onePart.spans);
  FUZZ_CHECK(inParts.longLines.size() == onePart.longLines.size());
  FUZZ_CHECK(cutEnds.Count() == wholeEnds.Count());
  for (std::size_t i = 0; i < cutEnds.Count(); ++i) FUZZ_CHECK(cutEnds.At(i) == wholeEnds.At(i));
  FUZZ_CHECK(cutEnds.Usual() == wholeEnds.Usual());

  // Both agree with the reading rules: the same lines, one CR between two.
  std::size_t index = 0;
  LineSplitter reference([&](std::string_view line) {
    FUZZ_CHECK(index < inParts.spans.size());
    FUZZ_CHECK(LineOf(cut, inParts, index) == line);
    ++index;
    return true;
  });
  reference.Feed(input);
  reference.Finish();
  FUZZ_CHECK(index == inParts.spans.size());
  const LineEnds ends = LineEnds::Of(input);
  FUZZ_CHECK(ends.Count() == cutEnds.Count());
  for (std::size_t i = 0; i < ends.Count(); ++i) FUZZ_CHECK(ends.At(i) == cutEnds.At(i));
  FUZZ_CHECK(ends.Usual() == cutEnds.Usual());
  return 0;
}
