#include "source/ScanMachine.h"

#include <cstdint>
#include <cstring>

#include "platform/PlainText.h"
#include "platform/Prompts.h"

namespace quill {
namespace {

constexpr std::string_view kKeyword = "Procedure";
constexpr std::string_view kClosingKeyword = "EndProcedure";
constexpr std::string_view kNoParameters = "(keine)";

// Only the space character counts; a tab is part of the text.
std::string_view WithoutLeadingSpaces(std::string_view text) {
  return text.substr(LeadingSpaceCount(text));
}

std::string_view After(std::string_view text, std::size_t at) {
  return text.substr(at + 1);
}

// The name and the parameter text as plain cuts of the opening line: the name
// runs from the first space to the first "(", the parameters from there to the
// first ")". Nothing is trimmed, so stray spaces stay visible.
void CutNameAndParameters(std::string_view opening, ProcedureRecord& record) {
  const std::string_view line = WithoutLeadingSpaces(opening);
  const auto space = line.find(' ');
  const std::string_view rest = space == std::string_view::npos ? line : After(line, space);
  const auto open = rest.find('(');
  const std::string_view inside = open == std::string_view::npos ? rest : After(rest, open);
  const auto close = inside.find(')');
  const std::string_view parameters =
      close == std::string_view::npos ? std::string_view{} : inside.substr(0, close);

  record.Parameters = parameters.empty() ? kNoParameters : parameters;
  record.Name = open == std::string_view::npos ? std::string_view{} : rest.substr(0, open);
}

// The tests on a line, given the line with its leading spaces already
// removed: each line is stripped once, not once per test.
bool IsOpeningText(std::string_view text) {
  return text.starts_with(kKeyword);
}

bool IsClosingText(std::string_view text) {
  return TrimTrailingSpaces(text) == kClosingKeyword;
}

bool IsNestedOpeningText(std::string_view text) {
  return text.size() > kKeyword.size() && IsOpeningText(text) &&
         (text[kKeyword.size()] == ' ' || text[kKeyword.size()] == '.');
}

}  // namespace

bool IsOpeningLine(std::string_view line) {
  return IsOpeningText(WithoutLeadingSpaces(line));
}

bool IsClosingLine(std::string_view line) {
  return IsClosingText(WithoutLeadingSpaces(line));
}

bool IsNestedOpeningLine(std::string_view line) {
  return IsNestedOpeningText(WithoutLeadingSpaces(line));
}

std::string UnclosedProcedureText(std::string_view name) {
  std::string text = "Prozedur \"";
  text += name;
  text += "\" ist nicht mit \"EndProcedure\" abgeschlossen worden.\r\rEinlesevorgang abgebrochen.";
  return text;
}

void ShowUnclosedProcedure(Dialogs& dialogs, std::string_view name) {
  ShowError(dialogs, "Fehler!", UnclosedProcedureText(name));
}

ScanMachine::Step ScanMachine::TakeKeywordBodyLine(std::string_view line, std::string_view text,
                                                   std::size_t lineNumber) {
  if (IsNestedOpeningText(text)) {
    state_ = State::Stopped;
    return Step::Stopped;
  }
  if (withCode_) AddBodyLine(line);
  if (!IsClosingText(text)) return Step::Continue;
  Complete(lineNumber);
  return Step::Completed;
}

void ScanMachine::TakeOutsideLine(std::string_view line, std::size_t lineNumber) {
  // An opening line begins with "Procedure" and so never closes itself.
  if (IsOpeningLine(line)) Open(line, lineNumber);
}

void ScanMachine::AddBodyLine(std::string_view line) {
  record_.EditCode() += '\r';
  record_.EditCode() += line;
}

bool ScanMachine::EndSource() {
  if (syntax_ == Syntax::PureBasic) return pureBasic_.EndSource();
  if (state_ != State::Inside) return false;
  Complete(lastLine_);
  return true;
}

bool ScanMachine::IsInSameStateAs(const ScanMachine& other) const {
  if (syntax_ != other.syntax_ || withCode_ != other.withCode_) return false;
  if (syntax_ == Syntax::PureBasic) return pureBasic_.IsInSameStateAs(other.pureBasic_);
  if (state_ != other.state_) return false;
  // Opening a procedure sets every field that the record carries on.
  if (state_ != State::Inside) return true;
  return firstLine_ == other.firstLine_ && record_.StartLine == other.record_.StartLine &&
         record_.Name == other.record_.Name && record_.Parameters == other.record_.Parameters &&
         (!withCode_ || record_.Code() == other.record_.Code());
}

void ScanMachine::Open(std::string_view line, std::size_t lineNumber) {
  state_ = State::Inside;
  firstLine_ = lineNumber;
  record_.StartLine = static_cast<std::int32_t>(lineNumber);
  record_.LineCount = 0;
  CutNameAndParameters(line, record_);
  // Assigned, not rebuilt: a record the caller did not move from keeps its
  // room for the next procedure's text.
  if (withCode_) record_.EditCode().assign(line);
  lastLine_ = lineNumber;
}

void ScanMachine::Complete(std::size_t lastLine) {
  state_ = State::Outside;
  record_.LineCount = static_cast<std::int32_t>(lastLine - firstLine_ + 1);
}

}  // namespace quill
