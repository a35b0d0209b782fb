#include "source/ProcedureBlocks.h"

#include <string>

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "source/ModulePlaces.h"
#include "source/SourceBuffer.h"
#include "source/SourceEditing.h"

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

// The first line that WriteSource leaves out (the settings marker's), or the
// line after the last when there is no marker.
std::int32_t FirstUnwrittenLine(const LineList& lines) {
  return static_cast<std::int32_t>(WrittenLineCount(lines)) + 1;
}

bool HoldsSettingsMarkerLine(std::string_view code) {
  for (std::size_t from = 0;;) {
    const auto cr = code.find('\r', from);
    if (code.substr(from, cr - from).starts_with(kSettingsMarker)) return true;
    if (cr == std::string_view::npos) return false;
    from = cr + 1;
  }
}

// The line after which ">>" appends behind `last`: for a procedure that the
// scanner found, the line right after its closing line; for a block that ">>"
// placed, the block's closing empty line.
std::int32_t LineAfterClosingLine(const ProcedureRecord& last) {
  const std::int32_t afterOwnLines = last.StartLine + last.LineCount;
  if (!HasBlock(last)) return afterOwnLines;
  return std::max(afterOwnLines, BlockEnd(last) - 1);
}

struct Place {
  std::int32_t firstLine = 1;  // the line the block's first line becomes
  std::int32_t shown = 0;      // the StartLine the new record shows
  bool after = false;          // shown counts the line before the block
};

Place ChoosePlace(const LineList& lines, const ProcedureList& records, int row) {
  if (records.IsEmpty()) return {1, 0, false};
  const auto count = static_cast<std::int32_t>(lines.Count());
  const std::size_t selected = static_cast<std::size_t>(std::max(row, 0));
  if (selected < records.Count()) {
    const ProcedureRecord& before = records.At(selected);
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
    if (HasBlock(records.At(i)) && records.At(i).BlockFirstLine >= firstLine) return i;
  }
  return records.Count();
}

// Moves every block that starts at `from` or later by `delta` lines.
void ShiftBlocksFrom(ProcedureList& records, std::int32_t from, std::int32_t delta) {
  for (ProcedureRecord& record : records) {
    if (!HasBlock(record) || record.BlockFirstLine < from) continue;
    record.BlockFirstLine += delta;
    record.StartLine += delta;
    if (record.SharedLine != 0) record.SharedLine += delta;
  }
}

// Inserts the block so that its first line becomes line `firstLine`.
std::int32_t InsertBlockAt(LineList& lines, std::int32_t firstLine, const StoredText& code) {
  const auto before = lines.Count();
  ProcedureRecord placement;
  placement.SetCode(code);
  const auto count = static_cast<std::int32_t>(lines.Count());
  if (firstLine <= count) {
    placement.StartLine = firstLine;
    InsertProcedureText(lines, placement, 0);
  } else {
    placement.StartLine = count;
    InsertProcedureText(lines, placement, 1);
  }
  return static_cast<std::int32_t>(lines.Count() - before);
}

}  // namespace

BlockPlacement PlaceProcedureBlock(LineList& lines, ProcedureList& records, int row,
                                   const ProcedureRecord& copy, Syntax syntax) {
  if (HoldsSettingsMarkerLine(copy.Code()))
    return {BlockPlacement::Outcome::HoldsSettingsMarker, 0, {}, {}};
  Place place = ChoosePlace(lines, records, row);
  std::string missingModule;
  if (syntax == Syntax::PureBasic) {
    const ModulePlace moved =
        PlaceForModules(lines, copy.Name, static_cast<std::size_t>(place.firstLine));
    missingModule = moved.missingModule;
    if (static_cast<std::int32_t>(moved.before) != place.firstLine) {
      place = {static_cast<std::int32_t>(moved.before), static_cast<std::int32_t>(moved.before),
               false};
    }
  }
  // Lines from the marker on are never written: a block there would be lost.
  const std::int32_t unwritten = FirstUnwrittenLine(lines);
  if (place.firstLine > unwritten) {
    place.firstLine = unwritten;
    place.shown = place.after ? unwritten - 1 : unwritten;
  }
  if (const ProcedureRecord* around = RecordAround(records, place.firstLine)) {
    return {BlockPlacement::Outcome::InsideProcedure, 0, around->Name, {}};
  }

  const std::size_t index = IndexForBlockAt(records, place.firstLine);
  const std::int32_t inserted = InsertBlockAt(lines, place.firstLine, copy.StoredCode());
  ShiftBlocksFrom(records, place.firstLine, inserted);

  if (index < records.Count()) {
    records.MoveToIndex(static_cast<std::ptrdiff_t>(index));
    records.InsertBeforeCurrent(copy);
  } else {
    records.MoveLast();
    records.AddAfterCurrent(copy);
  }
  ProcedureRecord& added = records.Current();
  added.StartLine = place.shown;
  added.BlockFirstLine = place.firstLine;
  added.BlockLineCount = inserted;
  return {BlockPlacement::Outcome::Placed, index, {}, missingModule};
}

std::string SharedLineText(const ProcedureRecord& record) {
  return "Zeile " + std::to_string(record.SharedLine) + " enthält außer der Prozedur \"" +
         record.Name +
         "\" noch andere Anweisungen; sie würden mit den Zeilen der Prozedur gelöscht.\r\r"
         "Die Prozedur bleibt im Quellcode.";
}

int RemoveProcedureLines(LineList& lines, ProcedureList& records, std::size_t index) {
  ProcedureRecord& record = records.At(index);
  if (!HasBlock(record)) return 0;
  const std::int32_t first = record.BlockFirstLine;
  const int removed = DeleteSourceLines(lines, first, record.BlockLineCount);
  record.BlockFirstLine = 0;
  record.BlockLineCount = 0;
  ShiftBlocksFrom(records, first + 1, -removed);
  return removed;
}

}  // namespace quill
