#include "source/SourceFileScan.h"

#include <cstdint>
#include <functional>
#include <string>

#include "library/DescriptionTrailer.h"
#include "platform/Paths.h"
#include "source/CommentLines.h"
#include "source/LineSplitter.h"
#include "source/ScanMachine.h"

namespace quill {
namespace {

// Large enough that the reads cost little, small enough that a chunk is still
// in the cache when the lines are cut from it.
constexpr std::size_t kReadChunkSize = std::size_t{1} << 17;

// Hands each line to the machine and each completed record on.
struct FeedMachine {
  ScanMachine* machine = nullptr;
  const std::function<void(const ProcedureRecord&)>* onRecord = nullptr;
  const ScanChoices* choices = nullptr;
  SourceFileScanResult* result = nullptr;
  // The PureBasic reading beside the strict one, when it is counted.
  ScanMachine* pureBasic = nullptr;
  std::size_t lineNumber = 0;
  // The comment lines that run up to the line before the current one, as a
  // description, and those above the procedure that is open.
  std::string commentsAbove;
  std::string openComments;
  std::size_t openedAt = 0;

  bool operator()(std::string_view line) {
    ++lineNumber;
    if (pureBasic != nullptr) CountPureBasic(line);
    switch (machine->TakeLineWithSlack(line, lineNumber)) {
      case ScanMachine::Step::Continue:
        break;
      case ScanMachine::Step::Completed:
        do {
          Report(machine->Record());
        } while (machine->NextRecord());
        break;
      case ScanMachine::Step::Stopped:
        // The PureBasic reading still counts the rest of the file; the strict
        // machine ignores the lines after its stop.
        return pureBasic != nullptr;
    }
    if (choices->descriptionFromComments) {
      // After the records the line completed: one of them may have begun
      // above, under comments of its own.
      if (machine->OpenedAt() == lineNumber) {
        openComments = commentsAbove;
        openedAt = lineNumber;
      }
      TakeComment(line);
    }
    return true;
  }

  void Report(ProcedureRecord& record) {
    ++result->procedures;
    const auto start = static_cast<std::size_t>(record.StartLine);
    if (choices->descriptionFromComments) {
      record.Description = start == lineNumber ? commentsAbove
                           : start == openedAt ? openComments
                                               : std::string();
    }
    if (!choices->noteOrigin.empty()) {
      if (!choices->descriptionFromComments) record.Description.clear();
      record.Description = WithOrigin(record.Description, std::string(choices->noteOrigin) +
                                                              ", Zeile " + std::to_string(start));
    }
    (*onRecord)(record);
  }

  void TakeComment(std::string_view line) {
    if (lineNumber == 1) line = WithoutByteOrderMark(line);
    if (!IsCommentLine(line)) {
      commentsAbove.clear();
      return;
    }
    if (!commentsAbove.empty()) commentsAbove += "\r\n";
    commentsAbove += CommentLineText(line);
  }

  void CountPureBasic(std::string_view line) {
    if (pureBasic->HasStopped()) return;
    if (pureBasic->TakeLineWithSlack(line, lineNumber) != ScanMachine::Step::Completed) return;
    do {
      ++result->pureBasicProcedures;
    } while (pureBasic->NextRecord());
  }
};

}  // namespace

SourceFileScanResult ScanSourceFile(const Environment& env, std::string_view fileName,
                                    bool withCode,
                                    const std::function<void(const ProcedureRecord&)>& onRecord,
                                    const ScanChoices& choices) {
  SourceFileScanResult result;
  const std::string path = ResolvePath(env.programDir, fileName);
  ScanMachine machine(withCode, choices.syntax);
  ScanMachine pureBasic(/*withCode=*/false, Syntax::PureBasic);
  FeedMachine feed;
  feed.machine = &machine;
  feed.onRecord = &onRecord;
  feed.choices = &choices;
  feed.result = &result;
  if (choices.countPureBasic) feed.pureBasic = &pureBasic;
  LineSplitter splitter(std::ref(feed));
  // As in LoadSource, a failed read ends the source: what came before it is
  // scanned as the whole file.
  result.read = ReadInput(env.files, path, InputChunks{kReadChunkSize, kLineSlack}, {},
                          [&splitter](std::string_view chunk) { return splitter.Feed(chunk); });
  if (result.read == ReadStatus::CannotOpen || result.read == ReadStatus::NotAFile) return result;

  splitter.Finish();
  if (choices.countPureBasic) {
    result.pureBasicStopped = pureBasic.HasStopped();
    if (!pureBasic.HasStopped() && pureBasic.EndSource()) ++result.pureBasicProcedures;
  }
  if (machine.HasStopped()) {
    result.stopped = true;
    ShowUnclosedProcedure(env.dialogs, machine.OpenName());
    return result;
  }
  if (machine.EndSource()) feed.Report(machine.Record());
  return result;
}

}  // namespace quill
