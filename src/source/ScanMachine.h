#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "shell/Session.h"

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
void ShowUnclosedProcedure(Session& session, std::string_view name);

// The scanner's rules, fed one line at a time, so that a scan over stored
// lines and one over a file as it is read find the same procedures. Lines are
// numbered from 1 and come in order without gaps. Once the scan stopped at a
// nested opening line, further lines are ignored.
class ScanMachine {
 public:
  enum class Step {
    // Nothing for the caller yet.
    Continue,
    // The line closed a procedure; Record() holds it until the next line.
    Completed,
    // The line is a nested opening line inside an open procedure: the open
    // record is dropped (OpenName() still names it) and the scan is over.
    Stopped,
  };

  // With `withCode` the completed record carries its Code; without, Code
  // stays empty and the machine holds nothing per line.
  explicit ScanMachine(bool withCode) : withCode_(withCode) {}

  Step TakeLine(std::string_view line, std::size_t lineNumber);

  // The source ended. True when that completed a procedure still open, which
  // then runs to the last line and is in Record().
  bool EndSource();

  // The record last completed: StartLine, LineCount, Name, Parameters and,
  // with code, Code; the block fields are left to the caller. The caller may
  // move from it.
  ProcedureRecord& Record() { return record_; }
  // The name of the procedure under construction (or dropped at the stop).
  std::string_view OpenName() const { return record_.Name; }
  bool HasStopped() const { return state_ == State::Stopped; }

 private:
  enum class State { Outside, Inside, Stopped };

  void Open(std::string_view line, std::size_t lineNumber);
  void Complete(std::size_t lastLine);

  ProcedureRecord record_;
  std::size_t firstLine_ = 0;
  std::size_t lastLine_ = 0;
  State state_ = State::Outside;
  bool withCode_;
};

}  // namespace quill
