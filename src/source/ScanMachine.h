#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "platform/Dialogs.h"
#include "source/ByteOrderMark.h"
#include "source/LineSplitter.h"
#include "source/PureBasicMachine.h"
#include "source/ScanStep.h"
#include "source/Syntax.h"

namespace quill {

// With leading spaces removed, the line begins with "Procedure".
bool IsOpeningLine(std::string_view line);
// With leading and trailing spaces removed, the line is "EndProcedure".
bool IsClosingLine(std::string_view line);
// With leading spaces removed, the line begins with "Procedure " or "Procedure.".
bool IsNestedOpeningLine(std::string_view line);

// The message text for a procedure that was still open at a nested opening line.
std::string UnclosedProcedureText(std::string_view name);
// Shows that message ("Fehler!", error icon, OK).
void ShowUnclosedProcedure(Dialogs& dialogs, std::string_view name);

// How many spaces (byte 32 only) the line begins with. Indentation varies from
// line to line, so a byte loop mispredicts its end on almost every line; eight
// bytes are settled at once instead.
inline std::size_t LeadingSpaceCount(std::string_view line) {
  std::size_t count = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; count + sizeof(std::uint64_t) <= line.size(); count += sizeof(std::uint64_t)) {
      std::uint64_t word;
      std::memcpy(&word, line.data() + count, sizeof word);
      if (const std::uint64_t others = word ^ 0x2020202020202020ULL; others != 0) {
        return count + static_cast<std::size_t>(std::countr_zero(others)) / 8;
      }
    }
  }
  while (count < line.size() && line[count] == ' ') ++count;
  return count;
}

namespace detail {

constexpr std::uint32_t FourBytes(const char (&text)[5]) {
  // The value that copying the four bytes into an integer gives.
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int at = std::endian::native == std::endian::little ? 3 - i : i;
    value = (value << 8) | static_cast<unsigned char>(text[at]);
  }
  return value;
}

}  // namespace detail

// False when the line, after its leading spaces, neither begins with "Proc"
// nor with "EndP" or is too short to be an opening, nested opening or closing
// line: then none of the line tests can pass. True tells nothing. kLineSlack
// bytes from the line's start must be readable.
inline bool MayBeKeywordLine(std::string_view line) {
  static_assert(kLineSlack >= 16 + 4);
  std::size_t spaces = 0;
#if defined(__SSE2__)
  const __m128i head = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line.data()));
  const unsigned others =
      ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(head, _mm_set1_epi8(' ')))) & 0xFFFFu;
  if (others == 0) return true;
  spaces = static_cast<std::size_t>(std::countr_zero(others));
#else
  std::uint64_t head;
  std::memcpy(&head, line.data(), sizeof head);
  const std::uint64_t others = head ^ 0x2020202020202020ULL;
  if (others == 0) return true;
  spaces = std::endian::native == std::endian::little
               ? static_cast<std::size_t>(std::countr_zero(others)) / 8
               : static_cast<std::size_t>(std::countl_zero(others)) / 8;
#endif
  std::uint32_t word;
  std::memcpy(&word, line.data() + spaces, sizeof word);
  // "Procedure" has 9 bytes, "EndProcedure" 12; both tests without a branch.
  const auto keyword = static_cast<unsigned>(word == detail::FourBytes("Proc")) |
                       static_cast<unsigned>(word == detail::FourBytes("EndP"));
  return (keyword & static_cast<unsigned>(line.size() >= spaces + 9)) != 0;
}

// The scanner's rules, fed one line at a time, so that a scan over stored
// lines and one over a file as it is read find the same procedures. Lines are
// numbered from 1 and come in order without gaps; a byte order mark in front
// of line 1 is not part of its text. Once the scan stopped at a
// nested opening line, further lines are ignored.
class ScanMachine {
 public:
  using Step = ScanStep;

  // With `withCode` the completed record carries its Code; without, Code
  // stays empty and the machine holds nothing per line.
  // `syntax` chooses the rule set; the strict one is the program's own.
  explicit ScanMachine(bool withCode, Syntax syntax = Syntax::Strict)
      : withCode_(withCode), pureBasic_(withCode), syntax_(syntax) {}

  Step TakeLine(std::string_view line, std::size_t lineNumber) {
    if (syntax_ == Syntax::PureBasic) return pureBasic_.TakeLine(line, lineNumber);
    if (lineNumber == 1) line = WithoutByteOrderMark(line);
    lastLine_ = lineNumber;
    if (state_ == State::Inside) {
      const std::size_t first = LeadingSpaceCount(line);
      if (first == line.size() || (line[first] != 'P' && line[first] != 'E')) {
        if (withCode_) AddBodyLine(line);
        return Step::Continue;
      }
      return TakeKeywordBodyLine(line, line.substr(first), lineNumber);
    }
    // Outside a procedure, a line that begins with neither a space nor the
    // keyword's first letter never opens one.
    if (state_ == State::Outside && !line.empty() && (line[0] == 'P' || line[0] == ' ')) {
      TakeOutsideLine(line, lineNumber);
    }
    return Step::Continue;
  }

  // TakeLine for a line from which kLineSlack bytes may be read, whatever its
  // length. Most lines are settled by their first bytes without a branch on
  // their indentation or their length, which a large scan would mispredict on
  // almost every line.
  Step TakeLineWithSlack(std::string_view line, std::size_t lineNumber) {
    // The first line may begin with a byte order mark, which the quick test
    // would take for text.
    if (syntax_ == Syntax::PureBasic || lineNumber == 1 || MayBeKeywordLine(line)) {
      return TakeLine(line, lineNumber);
    }
    lastLine_ = lineNumber;
    if (withCode_ && state_ == State::Inside) AddBodyLine(line);
    return Step::Continue;
  }

  // The source ended. True when that completed a procedure still open, which
  // then runs to the last line and is in Record().
  bool EndSource();

  // The record last completed: StartLine, LineCount, Name, Parameters and,
  // with code, Code; the block fields are left to the caller. The caller may
  // move from it. In the PureBasic reading one line may complete several
  // records: NextRecord moves on to the next one (false when there is none),
  // so that a caller takes them all with
  //   do { use(Record()); } while (NextRecord());
  ProcedureRecord& Record() { return syntax_ == Syntax::PureBasic ? pureBasic_.Record() : record_; }
  bool NextRecord() { return syntax_ == Syntax::PureBasic && pureBasic_.NextRecord(); }
  // The name of the procedure under construction (or dropped at the stop).
  std::string_view OpenName() const {
    return syntax_ == Syntax::PureBasic ? pureBasic_.OpenName() : record_.Name;
  }
  // The first line of the procedure under construction; 0 when none is open.
  std::size_t OpenedAt() const {
    if (syntax_ == Syntax::PureBasic) return pureBasic_.OpenedAt();
    return state_ == State::Inside ? firstLine_ : 0;
  }
  bool HasStopped() const {
    return syntax_ == Syntax::PureBasic ? pureBasic_.HasStopped() : state_ == State::Stopped;
  }

  // True when the two machines take every following line, and the source's
  // end, alike: the same reading and everything that the lines to come can
  // still read of their state. What no later step reads (the last line's
  // number, a record already completed) is left out, so that a machine that
  // scanned some lines can be the same as a fresh one.
  bool IsInSameStateAs(const ScanMachine& other) const;

 private:
  enum class State { Outside, Inside, Stopped };

  // A body line whose text, after its leading spaces, begins with "P" or "E".
  Step TakeKeywordBodyLine(std::string_view line, std::string_view text, std::size_t lineNumber);
  void TakeOutsideLine(std::string_view line, std::size_t lineNumber);
  void AddBodyLine(std::string_view line);
  void Open(std::string_view line, std::size_t lineNumber);
  void Complete(std::size_t lastLine);

  ProcedureRecord record_;
  std::size_t firstLine_ = 0;
  std::size_t lastLine_ = 0;
  State state_ = State::Outside;
  bool withCode_;
  PureBasicMachine pureBasic_;
  Syntax syntax_;
};

}  // namespace quill
