/*
 * Puts procedure blocks into a source's lines and takes them out again, keeping the record list in
 * step with the line numbers. Both placing functions turn their request into a Place and hand it
 * to PlaceAt, which may move it and settles every refusal before it changes lines or records. Only
 * then does it insert the text, move the later records down and add the new record. Removal runs
 * the other way: the lines go first, then the later records move up.
 */
#include "source/ProcedureBlocks.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "source/ModulePlaces.h"
#include "source/SourceEditing.h"
#include "source/SourceLayout.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

bool HasBlock(const ProcedureRecord& record) {
  return record.BlockLineCount > 0;
}

std::int32_t BlockEnd(const ProcedureRecord& record) {
  return record.BlockFirstLine + record.BlockLineCount;
}

// The record whose lines a block put in front of line `line` would cut in
// two, or none.
const ProcedureRecord* RecordAround(const ProcedureList& records, std::int32_t line) {
  for (const ProcedureRecord& record : records) {
    if (HasBlock(record) && record.BlockFirstLine < line && line < BlockEnd(record)) return &record;
  }
  return nullptr;
}

// The line after which ">>" appends behind `last`: for a procedure that the
// scanner found, the line right after its closing line; for a block that ">>"
// placed, the block's closing empty line.
std::int32_t LineAfterClosingLine(const ProcedureRecord& last) {
  const std::int32_t afterOwnLines = last.StartLine + last.LineCount;
  if (!HasBlock(last)) return afterOwnLines;
  return std::max(afterOwnLines, BlockEnd(last) - 1);
}

// Carries the wanted position to PlaceAt, which may still move it. The text goes in at firstLine;
// shown is only what the new record reports as its StartLine, so the two may differ.
struct Place {
  std::int32_t firstLine = 1;  // the line the block's first line becomes
  std::int32_t shown = 0;      // the StartLine the new record shows
  bool after = false;          // shown counts the line before the block
};

Place PlaceOfRow(const LineList& lines, const ProcedureList& records, int row) {
  if (records.IsEmpty()) return {1, 0, false};
  const auto count = static_cast<std::int32_t>(lines.Count());
  const std::size_t selected = static_cast<std::size_t>(std::max(row, 0));
  if (selected < records.Count()) {
    const ProcedureRecord& before = records.At(selected);
    // The block's start wins over StartLine because an appended record shows the line before its
    // block. Inserting at that StartLine would land one line too early.
    const std::int32_t first = HasBlock(before) ? before.BlockFirstLine : before.StartLine;
    return {std::clamp(first, 1, count + 1), before.StartLine, false};
  }
  const std::int32_t line = LineAfterClosingLine(records.At(records.Count() - 1));
  return {std::min(line, count) + 1, line, true};
}

// Where the record placed in front of line `firstLine` stands in the list:
// before the first record whose lines come after it.
std::size_t IndexForBlockAt(const ProcedureList& records, std::int32_t firstLine) {
  for (std::size_t i = 0; i < records.Count(); ++i) {
    // A block that starts exactly at firstLine counts as later, since the insertion pushes it
    // down. Records without a block own no lines and are passed over.
    if (HasBlock(records.At(i)) && records.At(i).BlockFirstLine >= firstLine) return i;
  }
  return records.Count();
}

// Moves every block that starts at `from` or later by `delta` lines.
void ShiftBlocksFrom(ProcedureList& records, std::int32_t from, std::int32_t delta) {
  for (ProcedureRecord& record : records) {
    // A record without a block keeps its StartLine, as no lines in the source move with it.
    if (!HasBlock(record) || record.BlockFirstLine < from) continue;
    record.BlockFirstLine += delta;
    record.StartLine += delta;
    // 0 means that no line is shared, so it must stay 0 and not turn into a line number.
    if (record.SharedLine != 0) record.SharedLine += delta;
  }
}

// Inserts the block so that its first line becomes line `firstLine`.
std::int32_t InsertBlockAt(LineList& lines, std::int32_t firstLine, const StoredText& code,
                           LineEnds* ends) {
  // The number of inserted lines is measured rather than computed from the code, so the records
  // move by what really went into the list, empty lines included.
  const auto before = lines.Count();
  ProcedureRecord placement;
  placement.SetCode(code);
  const auto count = static_cast<std::int32_t>(lines.Count());
  if (firstLine <= count) {
    placement.StartLine = firstLine;
    InsertProcedureText(lines, placement, 0, ends);
  } else {
    // Past the end there is no line to insert in front of, so the placement names the last line
    // and asks with 1 instead of 0.
    placement.StartLine = count;
    InsertProcedureText(lines, placement, 1, ends);
  }
  return static_cast<std::int32_t>(lines.Count() - before);
}

BlockPlacement PlaceAt(LineList& lines, ProcedureList& records, Place place,
                       const ProcedureRecord& copy, Syntax syntax, LineEnds* ends) {
  // Tested before anything else, because no choice of place could make such a text acceptable.
  if (HoldsCutLine(copy.Code())) {
    return {BlockPlacement::Outcome::HoldsSettingsMarker, 0, {}, false, {}};
  }
  std::string missingModule;
  if (syntax == Syntax::PureBasic) {
    const ModulePlace moved =
        PlaceForModules(lines, copy.Name, static_cast<std::size_t>(place.firstLine));
    missingModule = moved.missingModule;
    // When the module rules move the block, the row's own numbers no longer apply: the record then
    // shows the block's first line, and the place no longer counts as one after a line.
    if (static_cast<std::int32_t>(moved.before) != place.firstLine) {
      place = {static_cast<std::int32_t>(moved.before), static_cast<std::int32_t>(moved.before),
               false};
    }
  }
  // The editor takes what follows its settings line for settings, and the
  // Parts' rule writes nothing from the cut on: a block goes in before both.
  const auto endOfCode = static_cast<std::int32_t>(EndOfCodeLine(lines));
  if (place.firstLine > endOfCode) {
    place.firstLine = endOfCode;
    // The distance between shown and the block is kept. With endOfCode 40, an appending place of
    // 43 showing 42 becomes 40 showing 39, while a place before a line shows 40.
    place.shown = place.after ? endOfCode - 1 : endOfCode;
  }
  // Checked only now, since the module rules and the settings limit may both have moved the place
  // into another record's lines.
  if (const ProcedureRecord* around = RecordAround(records, place.firstLine)) {
    return {BlockPlacement::Outcome::InsideProcedure,
            0,
            around->Name,
            BlockEnd(*around) > endOfCode,
            {}};
  }

  const std::size_t index = IndexForBlockAt(records, place.firstLine);
  const std::int32_t inserted = InsertBlockAt(lines, place.firstLine, copy.StoredCode(), ends);
  // Must run before the new record has its block: that block starts at firstLine too and would be
  // moved down by its own length.
  ShiftBlocksFrom(records, place.firstLine, inserted);

  if (index < records.Count()) {
    records.MoveToIndex(static_cast<std::ptrdiff_t>(index));
    records.InsertBeforeCurrent(copy);
  } else {
    records.MoveLast();
    records.AddAfterCurrent(copy);
  }
  ProcedureRecord& added = records.Current();
  // The copy brings the positions of the place it came from, so they are overwritten with those in
  // this source.
  added.StartLine = place.shown;
  added.BlockFirstLine = place.firstLine;
  added.BlockLineCount = inserted;
  return {BlockPlacement::Outcome::Placed, index, {}, false, missingModule};
}

}  // namespace

// Meant for refused placements only. The outcome Placed is not tested for and would get the last
// message with an empty blocking name.
std::string PlacementRefusal(std::string_view name, const BlockPlacement& placement) {
  std::string text =
      "Die Prozedur \"" + std::string(name) + "\" kann dort nicht eingefügt werden.\r\r";
  if (placement.outcome == BlockPlacement::Outcome::HoldsSettingsMarker) {
    return text + "Sie enthält eine Zeile, die mit \"" + std::string(kSettingsMarker) +
           "\" beginnt; alles ab dieser Zeile würde im Quellcode nicht gespeichert.";
  }
  if (placement.reachesSettings) {
    return text + "Die Prozedur \"" + placement.blockingName +
           "\" reicht bis in die Editor-Einstellungen am Ende des Quellcodes; eine Prozedur "
           "dahinter würde nicht gespeichert.\r\rWählen sie eine andere Stelle.";
  }
  return text + "Die Stelle liegt in der Prozedur \"" + placement.blockingName +
         "\"; die Prozedur würde sie in zwei Teile schneiden.\r\rWählen sie eine andere Stelle.";
}

BlockPlacement PlaceProcedureBlock(LineList& lines, ProcedureList& records, int row,
                                   const ProcedureRecord& copy, Syntax syntax, LineEnds* ends) {
  return PlaceAt(lines, records, PlaceOfRow(lines, records, row), copy, syntax, ends);
}

BlockPlacement PlaceProcedureBlockBeforeLine(LineList& lines, ProcedureList& records,
                                             std::size_t line, const ProcedureRecord& copy,
                                             Syntax syntax, LineEnds* ends) {
  const auto count = static_cast<std::int32_t>(lines.Count());
  const auto wanted = static_cast<std::int32_t>(std::min<std::size_t>(line, lines.Count() + 1));
  const Place place = wanted > count ? Place{count + 1, count, true} : Place{wanted, wanted, false};
  return PlaceAt(lines, records, place, copy, syntax, ends);
}

std::string SharedLineText(const ProcedureRecord& record) {
  return "Zeile " + std::to_string(record.SharedLine) + " enthält außer der Prozedur \"" +
         record.Name +
         "\" noch andere Anweisungen; sie würden mit den Zeilen der Prozedur gelöscht.\r\r"
         "Die Prozedur bleibt im Quellcode.";
}

// The index must be valid. SharedLine is not looked at here, so keeping lines that also hold other
// statements is up to the caller.
int RemoveProcedureLines(LineList& lines, ProcedureList& records, std::size_t index,
                         LineEnds* ends) {
  ProcedureRecord& record = records.At(index);
  if (!HasBlock(record)) return 0;
  const std::int32_t first = record.BlockFirstLine;
  const int removed = DeleteSourceLines(lines, first, record.BlockLineCount, ends);
  record.BlockFirstLine = 0;
  record.BlockLineCount = 0;
  ShiftBlocksFrom(records, first + 1, -removed);
  return removed;
}

}  // namespace quill
