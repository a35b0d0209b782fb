/*
 * Reads PureBasic source one line at a time and gathers a record for each procedure. TakeLine
 * passes over lines that cannot matter, splits the others into statements and lets TakeStatement
 * act on their keywords: Open starts a record, FollowParameters collects its parameters, over
 * several lines if need be, and Complete moves it to done_. The caller must take the records from
 * there before the next call clears them, and call EndSource after the last line to get a
 * procedure left open. After a nested opening the machine ignores further lines.
 */
#include "source/PureBasicMachine.h"

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/PlainText.h"
#include "source/ByteOrderMark.h"
#include "source/PureBasicStatements.h"

namespace quill {
namespace {

constexpr std::string_view kNoParameters = "(keine)";

// Gives the number that copying the four letters from memory would give, whichever byte order the
// machine has: "proc" is 0x636F7270 on a little-endian one and 0x70726F63 on a big-endian one.
constexpr std::uint32_t FourLowerBytes(const char (&text)[5]) {
  std::uint32_t value = 0;
  for (int i = 0; i < 4; ++i) {
    const int at = std::endian::native == std::endian::little ? 3 - i : i;
    value = (value << 8) | static_cast<unsigned char>(text[at]);
  }
  return value;
}

// The first four letters of the keywords the reading looks for; "Macro" is
// the shortest of them.
constexpr std::array kKeywordHeads{
    FourLowerBytes("proc"), FourLowerBytes("endp"), FourLowerBytes("endm"), FourLowerBytes("endd"),
    FourLowerBytes("macr"), FourLowerBytes("modu"), FourLowerBytes("decl")};
constexpr std::size_t kShortestKeyword = 5;

// False for the lines most of a source consists of: one statement (no ":")
// that begins with none of the keywords the reading looks for. Its first four
// bytes, folded to lower case (which turns some other bytes into letters as
// well, harmless in a test that only lets lines through), are compared at
// once.
bool MayHoldKeyword(std::string_view line) {
  const std::size_t first = SkipBlanks(line, 0);
  if (first == line.size()) return false;
  // This also guards the copy of four bytes below against reading past the end of a short line.
  if (line.size() - first >= kShortestKeyword) {
    std::uint32_t head;
    std::memcpy(&head, line.data() + first, sizeof head);
    head |= 0x20202020u;
    // A keyword added to the statement reader needs its first four letters in this list too, or a
    // line holding nothing else would be skipped here.
    for (const std::uint32_t keyword : kKeywordHeads) {
      if (head == keyword) return true;
    }
  }
  // Behind a ":" a keyword may stand anywhere, as in "x = 1 : EndProcedure", so such a line gets
  // the full reading.
  return std::memchr(line.data() + first, ':', line.size() - first) != nullptr;
}

}  // namespace

ScanStep PureBasicMachine::TakeLine(std::string_view line, std::size_t lineNumber) {
  if (lineNumber == 1) line = WithoutByteOrderMark(line);
  lastLine_ = lineNumber;
  done_.clear();
  doneAt_ = 0;
  if (state_ == State::Stopped) return ScanStep::Continue;
  // Appended before the statements are read, so the closing line still belongs to the code. The
  // opening line is not doubled, because Open stores it itself.
  if (state_ == State::Inside && withCode_) {
    open_.EditCode() += '\r';
    open_.EditCode() += line;
  }
  std::size_t at = 0;
  bool afterOthers = false;
  // Comes before the keyword test, as a continued parameter line seldom holds a keyword and would
  // be skipped. What follows the list on this line shares it with the procedure, hence
  // afterOthers.
  if (parametersGoOn_) {
    at = FollowParameters(line, 0);
    afterOthers = true;
  } else if (!MayHoldKeyword(line)) {
    return ScanStep::Continue;
  }
  // In "Procedure A() : EndProcedure : x = 1" the first statement opens the record, the second
  // completes it, and the third marks its line as shared.
  while (at != std::string_view::npos) {
    const Statement statement = NextStatement(line, at);
    std::size_t resumeAt = statement.next;
    if (!statement.IsEmpty()) {
      if (!TakeStatement(line, statement.begin, statement.end, lineNumber, afterOthers, resumeAt)) {
        return ScanStep::Stopped;
      }
      afterOthers = true;
    }
    at = resumeAt;
  }
  return done_.empty() ? ScanStep::Continue : ScanStep::Completed;
}

bool PureBasicMachine::TakeStatement(std::string_view line, std::size_t begin, std::size_t end,
                                     std::size_t lineNumber, bool afterOthers,
                                     std::size_t& resumeAt) {
  const std::string_view text = line.substr(begin, end - begin);
  // Runs for each statement that is not empty, whatever its keyword: if a procedure was completed
  // earlier on this line, deleting its lines would delete this statement too.
  MarkSharedLastLines(lineNumber);
  std::size_t length = 0;
  const BlockKeyword keyword = KeywordAt(text, length);
  // A macro's body is the macro's text, whatever keywords it holds.
  if (inMacro_) {
    if (keyword == BlockKeyword::EndMacro) inMacro_ = false;
    return true;
  }
  switch (keyword) {
    case BlockKeyword::Macro:
      inMacro_ = true;
      return true;
    case BlockKeyword::Procedure:
      if (state_ == State::Inside) {
        // The open record stays as it is, so that OpenName can still tell which procedure was not
        // closed; it never reaches done_.
        state_ = State::Stopped;
        return false;
      }
      // A module's declaration part holds declarations, never procedures.
      if (!inDeclareModule_) Open(line, begin, end, length, lineNumber, afterOthers, resumeAt);
      return true;
    case BlockKeyword::EndProcedure:
      if (state_ == State::Inside) Complete(lineNumber);
      return true;
    case BlockKeyword::Module:
      if (state_ == State::Outside) {
        const std::size_t nameBegin = SkipBlanks(text, length);
        std::size_t nameEnd = nameBegin;
        while (nameEnd < text.size() && IsWordByte(text[nameEnd])) ++nameEnd;
        // Without a name behind the keyword module_ becomes empty, and procedures get no prefix.
        module_.assign(text.substr(nameBegin, nameEnd - nameBegin));
      }
      return true;
    case BlockKeyword::EndModule:
      module_.clear();
      return true;
    case BlockKeyword::DeclareModule:
      inDeclareModule_ = true;
      return true;
    case BlockKeyword::EndDeclareModule:
      inDeclareModule_ = false;
      return true;
    case BlockKeyword::EndMacro:
    case BlockKeyword::None:
      return true;
  }
  return true;
}

void PureBasicMachine::Open(std::string_view line, std::size_t begin, std::size_t end,
                            std::size_t keywordLength, std::size_t lineNumber, bool afterOthers,
                            std::size_t& resumeAt) {
  state_ = State::Inside;
  firstLine_ = lineNumber;
  sharesFirstLine_ = afterOthers;
  open_ = ProcedureRecord{};
  open_.StartLine = static_cast<std::int32_t>(lineNumber);
  if (withCode_) open_.EditCode().assign(line);
  const ProcedureHeader header = ReadHeader(line.substr(begin, end - begin), keywordLength);
  if (!module_.empty()) {
    open_.Name = module_;
    open_.Name += "::";
  }
  open_.Name += header.name;
  // Stands until parameter text is found, so "()" and a header without parentheses both keep it.
  open_.Parameters = kNoParameters;
  parameters_.clear();
  if (header.open == std::string_view::npos) return;
  nesting_ = 1;
  // Only a list that goes on changes resumeAt. Otherwise the caller's value, the start of the next
  // statement, still holds.
  if (FollowParameters(line, begin + header.open + 1) == std::string_view::npos) {
    resumeAt = std::string_view::npos;
  }
}

// Called once per line of the list; nesting_ and parameters_ carry over in between. "Procedure
// A(x.i," followed by "y.i) : z = 1" gives "x.i, y.i", and the second call returns the position
// right behind the ")".
std::size_t PureBasicMachine::FollowParameters(std::string_view line, std::size_t at) {
  std::size_t codeEnd = 0;
  const std::size_t close = FindParametersEnd(line, at, nesting_, codeEnd);
  const std::size_t pieceEnd = close != std::string_view::npos ? close : codeEnd;
  const std::string_view piece = TrimBlanks(line.substr(at, pieceEnd - at));
  if (!piece.empty()) {
    if (!parameters_.empty()) parameters_ += ' ';
    parameters_ += piece;
  }
  // A ":" ended the statement; a comment or the line's end ends only the line.
  parametersGoOn_ = close == std::string_view::npos &&
                    (codeEnd == line.size() || line[codeEnd] == ';') &&
                    EndsInContinuation(line.substr(0, codeEnd));
  if (parametersGoOn_) return std::string_view::npos;
  if (!parameters_.empty()) open_.Parameters = parameters_;
  return close != std::string_view::npos ? close + 1 : codeEnd;
}

void PureBasicMachine::MarkSharedLastLines(std::size_t lineNumber) {
  for (ProcedureRecord& record : done_) {
    // A first line already noted as shared is kept, so the record names the earlier of the two.
    if (record.SharedLine == 0) record.SharedLine = static_cast<std::int32_t>(lineNumber);
  }
}

void PureBasicMachine::Complete(std::size_t lastLine) {
  state_ = State::Outside;
  open_.LineCount = static_cast<std::int32_t>(lastLine - firstLine_ + 1);
  open_.SharedLine = sharesFirstLine_ ? static_cast<std::int32_t>(firstLine_) : 0;
  done_.push_back(std::move(open_));
  open_ = ProcedureRecord{};
}

// Compares what decides how the following lines are read. lastLine_ and done_ are left out because
// the next TakeLine sets them afresh.
bool PureBasicMachine::IsInSameStateAs(const PureBasicMachine& other) const {
  if (withCode_ != other.withCode_ || state_ != other.state_ || inMacro_ != other.inMacro_ ||
      inDeclareModule_ != other.inDeclareModule_ || module_ != other.module_) {
    return false;
  }
  // Opening a procedure sets every field that the open record carries on,
  // and the parameters' nesting and text matter only while they go on.
  if (state_ != State::Inside) return true;
  if (firstLine_ != other.firstLine_ || sharesFirstLine_ != other.sharesFirstLine_ ||
      parametersGoOn_ != other.parametersGoOn_ || open_.StartLine != other.open_.StartLine ||
      open_.Name != other.open_.Name || open_.Parameters != other.open_.Parameters ||
      (withCode_ && open_.Code() != other.open_.Code())) {
    return false;
  }
  return !parametersGoOn_ || (nesting_ == other.nesting_ && parameters_ == other.parameters_);
}

// Closes an open procedure at the last line taken and leaves it as the only record; false means
// there was none. Records from the last TakeLine are dropped here, so they must be fetched before.
bool PureBasicMachine::EndSource() {
  done_.clear();
  doneAt_ = 0;
  if (state_ != State::Inside) return false;
  if (parametersGoOn_) {
    parametersGoOn_ = false;
    // The list never reached its ")", so the text gathered so far becomes the parameters.
    if (!parameters_.empty()) open_.Parameters = parameters_;
  }
  Complete(lastLine_);
  return true;
}

}  // namespace quill
