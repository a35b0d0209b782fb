#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "library/ProcedureRecord.h"
#include "source/ScanStep.h"

namespace quill {

// The PureBasic reading's rules, fed one line at a time like the strict
// machine: keywords in any case, spaces and tabs as indentation, statements
// separated by ":", one-line procedures, parameters up to the matching ")"
// and on continued lines, nothing inside macros, comments or strings, and
// module procedures named "M::Name". A line may complete several records.
class PureBasicMachine {
 public:
  explicit PureBasicMachine(bool withCode) : withCode_(withCode) {}

  ScanStep TakeLine(std::string_view line, std::size_t lineNumber);
  bool EndSource();

  // After Completed: the first record the line completed, and NextRecord to
  // move on to the others (false when there are no more).
  ProcedureRecord& Record() { return done_[doneAt_]; }
  bool NextRecord() { return ++doneAt_ < done_.size(); }
  std::string_view OpenName() const { return open_.Name; }
  bool HasStopped() const { return state_ == State::Stopped; }
  std::size_t OpenedAt() const { return state_ == State::Inside ? firstLine_ : 0; }
  // As ScanMachine::IsInSameStateAs.
  bool IsInSameStateAs(const PureBasicMachine& other) const;

 private:
  enum class State { Outside, Inside, Stopped };

  // One statement of the line; false when it stopped the scan.
  bool TakeStatement(std::string_view line, std::size_t begin, std::size_t end,
                     std::size_t lineNumber, bool afterOthers, std::size_t& resumeAt);
  // Opens a procedure at its opening statement; sets `resumeAt` past its
  // parameter list, or to npos when the list goes on on the next line.
  void Open(std::string_view line, std::size_t begin, std::size_t end, std::size_t keywordLength,
            std::size_t lineNumber, bool afterOthers, std::size_t& resumeAt);
  // Follows a parameter list from `at`; returns where the statements after it
  // begin on this line, or npos when it goes on on the next line.
  std::size_t FollowParameters(std::string_view line, std::size_t at);
  void Complete(std::size_t lastLine);
  void MarkSharedLastLines(std::size_t lineNumber);

  bool withCode_;
  State state_ = State::Outside;
  bool inMacro_ = false;
  bool inDeclareModule_ = false;
  std::string module_;

  ProcedureRecord open_;
  std::size_t firstLine_ = 0;
  std::size_t lastLine_ = 0;
  bool sharesFirstLine_ = false;
  bool parametersGoOn_ = false;
  int nesting_ = 0;
  std::string parameters_;

  std::vector<ProcedureRecord> done_;
  std::size_t doneAt_ = 0;
};

}  // namespace quill
