#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "library/ProcedureRecord.h"
#include "source/LineEnds.h"
#include "source/SourceLines.h"
#include "source/Syntax.h"

namespace quill {

// The lines of the source records, kept so that no edit ever cuts into
// another record's lines. Every record of the source list with a block
// (BlockLineCount > 0) owns the lines BlockFirstLine to BlockFirstLine +
// BlockLineCount - 1 of SourceLines: for a record the scanner found, its own
// lines; for one that ">>" placed, its block with the empty lines around it.
// The functions below keep, for every sequence of calls:
//   - the blocks lie inside SourceLines and do not overlap;
//   - the records stand in the order of their blocks;
//   - each block's lines are the lines its record was made from.

struct BlockPlacement {
  enum class Outcome {
    Placed,
    // The place lies inside the lines of another record (`blockingName`): a
    // block there would cut that record in two. When the record runs on into
    // the editor's settings block (`reachesSettings`), no place behind it is
    // before the settings either.
    InsideProcedure,
    // The text holds a line at which a later write by the Parts' rule would
    // cut the source (HoldsCutLine): what follows it would be lost.
    HoldsSettingsMarker,
  };
  Outcome outcome = Outcome::Placed;
  // The new record's index in the source list, when placed.
  std::size_t index = 0;
  std::string blockingName;
  bool reachesSettings = false;
  // Placed by the PureBasic reading's rules, a procedure of a module the
  // source does not have (see PlaceForModules): that module's name.
  std::string missingModule;
};

// Why the procedure `name` was not placed, as the desktop program shows it
// and quillstash-cli prints it (lines broken by CR, paragraphs by CR CR).
std::string PlacementRefusal(std::string_view name, const BlockPlacement& placement);

// ">>": puts the procedure block of `copy` (an empty line, the lines of its
// Code, an empty line) into `lines` and a record for it into `records`. `row`
// is the selected row of the source list: a record's row places the block
// directly before that record's lines (-1 counts as row 0), the end row
// (records.Count()) after the last record's lines. A place at or behind the
// editor's settings block (EndOfCodeLine) moves up to just before it, so
// that the block is written and the settings stay at the end. With the
// PureBasic reading, the place first follows the module rules of
// PlaceForModules (source/ModulePlaces.h). The new record gets copy's fields,
// the StartLine that the list shows for it and its block; the records behind
// it move down. Refused placements change nothing. The new record is current
// afterwards. `ends`, when given, follows the lines.
BlockPlacement PlaceProcedureBlock(LineList& lines, ProcedureList& records, int row,
                                   const ProcedureRecord& copy, Syntax syntax = Syntax::Strict,
                                   LineEnds* ends = nullptr);

// The same placing before line `line` (1-based; one past the last line
// appends), for a caller that names a line rather than a row: the same module
// rules, the same moving up, the same refusals.
BlockPlacement PlaceProcedureBlockBeforeLine(LineList& lines, ProcedureList& records,
                                             std::size_t line, const ProcedureRecord& copy,
                                             Syntax syntax = Syntax::Strict,
                                             LineEnds* ends = nullptr);

// Why the lines of a record whose SharedLine is set are not removed: the
// message names the line and the statements of others it holds.
std::string SharedLineText(const ProcedureRecord& record);

// Removes the lines of record `index` (its block, exactly) from `lines` and
// moves the records behind it up by the number of lines removed. The record
// stays in the list without a block. Returns the number of lines removed.
int RemoveProcedureLines(LineList& lines, ProcedureList& records, std::size_t index,
                         LineEnds* ends = nullptr);

}  // namespace quill
