#include "source/SourceFileScan.h"

#include <cstdint>
#include <string>

#include "platform/Paths.h"
#include "source/LineSplitter.h"
#include "source/ScanMachine.h"

namespace quill {
namespace {

// Large enough that the reads cost little, small enough that a chunk is still
// in the cache when the lines are cut from it.
constexpr std::size_t kReadChunkSize = std::size_t{1} << 17;

// Hands each line to the machine and each completed record on.
struct FeedMachine {
  ScanMachine* machine;
  const std::function<void(const ProcedureRecord&)>* onRecord;
  std::size_t lineNumber = 0;

  bool operator()(std::string_view line) {
    switch (machine->TakeLineWithSlack(line, ++lineNumber)) {
      case ScanMachine::Step::Continue:
        return true;
      case ScanMachine::Step::Completed:
        do {
          (*onRecord)(machine->Record());
        } while (machine->NextRecord());
        return true;
      case ScanMachine::Step::Stopped:
        return false;
    }
    return false;
  }
};

}  // namespace

SourceFileScanResult ScanSourceFile(const Environment& env, std::string_view fileName,
                                    bool withCode,
                                    const std::function<void(const ProcedureRecord&)>& onRecord,
                                    Syntax syntax) {
  SourceFileScanResult result;
  const std::string path = ResolvePath(env.programDir, fileName);
  ScanMachine machine(withCode, syntax);
  LineSplitter splitter(FeedMachine{&machine, &onRecord});
  // As in LoadSource, a failed read ends the source: what came before it is
  // scanned as the whole file.
  result.read = ReadInput(env.files, path, InputChunks{kReadChunkSize, kLineSlack}, {},
                          [&splitter](std::string_view chunk) { return splitter.Feed(chunk); });
  if (result.read == ReadStatus::CannotOpen || result.read == ReadStatus::NotAFile) return result;

  splitter.Finish();
  if (machine.HasStopped()) {
    result.stopped = true;
    ShowUnclosedProcedure(env.dialogs, machine.OpenName());
    return result;
  }
  if (machine.EndSource()) onRecord(machine.Record());
  return result;
}

}  // namespace quill
