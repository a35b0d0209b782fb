// The scan of a large source in parts side by side. A part is scanned from a
// fresh machine's state, as if the source began there, into records of its
// own; what it would say is held. The parts are then taken in order: where
// the state the part before really ended in is not the one a part began
// from (compared in full, IsInSameStateAs), the part is scanned again from
// that true state, and the parts after it one by one as long as the state
// it ends in differs from the next one's start. Other parts whose start is
// wrong are scanned again in the same round, side by side, from what the part
// before them ended in then. Each round settles at least the first part not
// yet settled, so the rounds end. Only then are the settled parts' records and the first stop's
// message taken, as the one-thread scan takes them.
#include "source/PartedScan.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <limits>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/SideBySideThreads.h"
#include "source/ProcedureScanner.h"
#include "source/PureBasicStatements.h"
#include "source/ScanMachine.h"

namespace quill {
namespace {

// Below this many lines a part costs more in threads than it saves.
constexpr std::size_t kLeastLinesPerPart = 32768;
// More parts than threads, so that a thread held up on a busy machine holds
// up only a small part.
constexpr std::size_t kPartsPerWorker = 2;
// How far past its share's start a part looks for a line that opens a
// procedure.
constexpr std::size_t kCutSearchLines = 4096;

constexpr std::size_t kNotStopped = std::numeric_limits<std::size_t>::max();

// What a part keeps of the procedures it finds.
struct Keeping {
  // The records with their code; otherwise only how many there are.
  bool records = true;
  bool intoLibrary = false;
};

struct Part {
  Part(std::size_t first, std::size_t afterLast, const ScanMachine& fresh)
      : begin(first), end(afterLast), start(fresh), machine(fresh) {}

  std::size_t begin;
  std::size_t end;
  // The state the part is scanned from, and the state after its last line
  // (or at its stop).
  ScanMachine start;
  ScanMachine machine;
  std::vector<ProcedureRecord> records;
  // How many procedures the part completed.
  std::size_t found = 0;
  // The line that stopped the scan, as a 0-based index.
  std::size_t stopIndex = kNotStopped;

  bool HasStopped() const { return stopIndex != kNotStopped; }
};

void ScanPart(const LineList& lines, Part& part, Keeping keeping) {
  part.machine = part.start;
  part.records.clear();
  part.found = 0;
  part.stopIndex = kNotStopped;
  if (part.machine.HasStopped()) return;
  for (std::size_t index = part.begin; index < part.end; ++index) {
    switch (part.machine.TakeLine(lines.At(index), index + 1)) {
      case ScanMachine::Step::Continue:
        break;
      case ScanMachine::Step::Completed:
        do {
          ++part.found;
          if (keeping.records) {
            CompleteScannedRecord(part.records.emplace_back(std::move(part.machine.Record())),
                                  lines, keeping.intoLibrary);
          }
        } while (part.machine.NextRecord());
        break;
      case ScanMachine::Step::Stopped:
        part.stopIndex = index;
        return;
    }
  }
}

// Scans part `first` again from its start and then, while the state a part
// ended in is not the one the next part began from, that next part from
// there, up to the part before `bound`.
void ScanRun(const LineList& lines, std::vector<Part>& parts, std::size_t first, std::size_t bound,
             Keeping keeping) {
  for (std::size_t at = first;;) {
    ScanPart(lines, parts[at], keeping);
    if (++at == bound || parts[at].start.IsInSameStateAs(parts[at - 1].machine)) return;
    parts[at].start = parts[at - 1].machine;
  }
}

// Scans the runs that begin at the parts named by `firsts` (ascending), each
// up to the next one, on up to `workers` threads.
void ScanRunsSideBySide(const LineList& lines, std::vector<Part>& parts,
                        const std::vector<std::size_t>& firsts, unsigned workers, Keeping keeping) {
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t at = next++; at < firsts.size(); at = next++) {
      const std::size_t bound = at + 1 < firsts.size() ? firsts[at + 1] : parts.size();
      ScanRun(lines, parts, firsts[at], bound, keeping);
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t helperCount = std::min<std::size_t>(workers, firsts.size()) - 1;
  helpers.reserve(helperCount);
  for (std::size_t i = 0; i < helperCount; ++i) {
    // Without another thread the caller's own does the work.
    try {
      helpers.emplace_back(work);
    } catch (const std::system_error&) {
      break;
    }
  }
  work();
  for (std::thread& helper : helpers) helper.join();
}

// How many parts from the front are scanned from the state that the part
// before them really ended in, and so hold what the one-thread scan finds,
// given that the first `settled` are.
std::size_t SettledParts(const std::vector<Part>& parts, std::size_t settled) {
  while (settled < parts.size() && !parts[settled - 1].HasStopped() &&
         parts[settled].start.IsInSameStateAs(parts[settled - 1].machine)) {
    ++settled;
  }
  return settled;
}

bool IsCutLine(std::string_view line, Syntax syntax) {
  if (syntax == Syntax::Strict) return IsNestedOpeningLine(line);
  const std::size_t first = SkipBlanks(line, 0);
  if (first == line.size() || (line[first] != 'P' && line[first] != 'p')) return false;
  const Statement statement = NextStatement(line, first);
  std::size_t length = 0;
  return KeywordAt(line.substr(statement.begin, statement.end - statement.begin), length) ==
         BlockKeyword::Procedure;
}

// The parts of the plan, each scanned from the state the part before it
// really ended in, up to the first that stopped.
std::vector<Part> SettledScan(const LineList& lines, Syntax syntax, const ScanParts& plan,
                              Keeping keeping) {
  const ScanMachine fresh(/*withCode=*/false, syntax);
  std::vector<Part> parts;
  parts.reserve(plan.starts.size());
  for (std::size_t i = 0; i < plan.starts.size(); ++i) {
    const std::size_t begin = std::min(plan.starts[i], lines.Count());
    const std::size_t end =
        i + 1 < plan.starts.size() ? std::min(plan.starts[i + 1], lines.Count()) : lines.Count();
    if (parts.empty() ? begin != 0 : begin != parts.back().end) continue;
    parts.emplace_back(begin, std::max(begin, end), fresh);
  }
  if (parts.empty()) parts.emplace_back(0, lines.Count(), fresh);
  parts.back().end = lines.Count();

  std::vector<std::size_t> again(parts.size());
  for (std::size_t i = 0; i < parts.size(); ++i) again[i] = i;
  std::size_t settled = 1;
  for (;;) {
    ScanRunsSideBySide(lines, parts, again, plan.workers, keeping);
    settled = SettledParts(parts, settled);
    if (settled == parts.size() || parts[settled - 1].HasStopped()) break;
    again.clear();
    for (std::size_t i = settled; i < parts.size(); ++i) {
      if (parts[i].start.IsInSameStateAs(parts[i - 1].machine)) continue;
      parts[i].start = parts[i - 1].machine;
      again.push_back(i);
    }
  }
  return parts;
}

}  // namespace

ScanParts PartsForScan(const LineList& lines, Syntax syntax) {
  // Most scans are of a few lines (a record's code, a small file); asking for
  // the cores reads a file on some systems.
  if (lines.Count() < 2 * kLeastLinesPerPart) return {};
  const unsigned workers = ThreadsSideBySide();
  const std::size_t count =
      std::min<std::size_t>(lines.Count() / kLeastLinesPerPart, workers * kPartsPerWorker);
  if (workers < 2 || count < 2) return {};
  return {PartStarts(lines, syntax, count), workers};
}

std::vector<std::size_t> PartStarts(const LineList& lines, Syntax syntax, std::size_t count) {
  std::vector<std::size_t> starts{0};
  const std::size_t total = lines.Count();
  for (std::size_t part = 1; part < count; ++part) {
    const std::size_t share = part * total / count;
    const std::size_t limit = std::min((part + 1) * total / count, share + kCutSearchLines);
    std::size_t cut = share;
    for (std::size_t index = share; index < limit; ++index) {
      if (IsCutLine(lines.At(index), syntax)) {
        cut = index;
        break;
      }
    }
    if (cut > starts.back() && cut < total) starts.push_back(cut);
  }
  return starts;
}

bool ScanProceduresInParts(LineList& lines, ProcedureList& records, int target, Dialogs& dialogs,
                           Syntax syntax, const ScanParts& plan) {
  const bool intoLibrary = target == kScanIntoLibrary;
  std::vector<Part> parts = SettledScan(lines, syntax, plan, {true, intoLibrary});
  if (intoLibrary) {
    records.MoveLast();
  } else {
    records.Clear();
  }
  std::size_t found = 0;
  for (const Part& part : parts) found += part.records.size();
  records.Reserve(records.Count() + found + 1);
  for (Part& part : parts) {
    records.AddRunAfterCurrent(std::move(part.records));
    if (part.HasStopped()) {
      ShowUnclosedProcedure(dialogs, part.machine.OpenName());
      lines.MakeCurrent(static_cast<std::ptrdiff_t>(part.stopIndex));
      return false;
    }
  }
  ScanMachine& last = parts.back().machine;
  lines.MoveLast();
  if (last.EndSource()) {
    CompleteScannedRecord(records.AddAfterCurrent(std::move(last.Record())), lines, intoLibrary);
  }
  return true;
}

ProcedureCount CountProceduresInParts(const LineList& lines, Syntax syntax, const ScanParts& plan) {
  std::vector<Part> parts = SettledScan(lines, syntax, plan, {false, false});
  ProcedureCount count;
  for (const Part& part : parts) {
    count.found += part.found;
    if (part.HasStopped()) {
      count.stopped = true;
      return count;
    }
  }
  if (parts.back().machine.EndSource()) ++count.found;
  return count;
}

}  // namespace quill
