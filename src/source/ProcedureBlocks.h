#pragma once

#include <cstddef>
#include <string>

#include "library/ProcedureRecord.h"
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
    // The place lies inside the lines of another record (`blockingName`),
    // one that runs on into the editor's settings block: a block there would
    // cut that record in two, one after it would never be written.
    InsideProcedure,
    // The text holds a line that begins with the settings marker; placed in
    // the source, it would end the writing of the file there.
    HoldsSettingsMarker,
  };
  Outcome outcome = Outcome::Placed;
  // The new record's index in the source list, when placed.
  std::size_t index = 0;
  std::string blockingName;
  // Placed by the PureBasic reading's rules, a procedure of a module the
  // source does not have (see PlaceForModules): that module's name.
  std::string missingModule;
};

// ">>": puts the procedure block of `copy` (an empty line, the lines of its
// Code, an empty line) into `lines` and a record for it into `records`. `row`
// is the selected row of the source list: a record's row places the block
// directly before that record's lines (-1 counts as row 0), the end row
// (records.Count()) after the last record's lines. A place at or behind the
// settings marker moves up to just before the marker, so that the block is
// written. The new record gets copy's fields, the StartLine that the list
// shows for it and its block; the records behind it move down. Refused
// placements change nothing. The new record is current afterwards.
// With the PureBasic reading, the place then follows the module rules of
// PlaceForModules (source/ModulePlaces.h).
BlockPlacement PlaceProcedureBlock(LineList& lines, ProcedureList& records, int row,
                                   const ProcedureRecord& copy, Syntax syntax = Syntax::Strict);

// Why the lines of a record whose SharedLine is set are not removed: the
// message names the line and the statements of others it holds.
std::string SharedLineText(const ProcedureRecord& record);

// Removes the lines of record `index` (its block, exactly) from `lines` and
// moves the records behind it up by the number of lines removed. The record
// stays in the list without a block. Returns the number of lines removed.
int RemoveProcedureLines(LineList& lines, ProcedureList& records, std::size_t index);

}  // namespace quill
