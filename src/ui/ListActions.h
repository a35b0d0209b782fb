#pragma once

#include <string>

#include "source/ProcedureBlocks.h"
#include "ui/CalledProcedures.h"
#include "ui/UiContext.h"

namespace quill {

// The main window's actions on the two procedure lists. Each one acts on the
// rows selected at that moment, does nothing when the row it needs is not
// selected (a disabled button's case), and ends by rebuilding the list view
// whose list it changed.

// LibraryListView activated: edits the selected library record's description.
void EditLibraryDescription(UiContext& ui);
// SourceListView activated: edits the selected source record's description;
// the end row does nothing.
void EditSourceDescription(UiContext& ui);

// "Entfernen" under the library: asks, removes the selected record, then
// selects the row that took its place (or the new last row) and focuses the
// list.
void RemoveLibraryProcedure(UiContext& ui);
// "Entfernen" under the source: asks, optionally also removes the
// procedure's own lines from SourceLines (and only those), then removes the
// record and selects as above.
void RemoveSourceProcedure(UiContext& ui);

// "<<": copies the selected source procedure into the library, before the
// selected library row or at the top.
void CopyToLibrary(UiContext& ui);
// ">>": copies the selected library procedure into the source text and the
// source list, before the selected source procedure (the first when none is
// selected), or after the last one when the end row is selected.
void CopyToSource(UiContext& ui);

// Before `record` goes into the source: true when the source has no procedure
// PureBasic would take for it, or the person answers "Trotzdem einfügen?"
// with Ja (the default is Nein).
bool MayGoIntoSource(UiContext& ui, const ProcedureRecord& record);

// Why ">>", the search window's "In Quellcode einfügen" or the IDE's picker
// put nothing into the source: `why`, about the record that could not go in,
// and, when it was one of several (`records`: the called ones first, the
// chosen one last), that the chosen one stayed out too. One message for all,
// so that a person reads the same words wherever the insert was refused.
void ShowInsertRefused(UiContext& ui, const std::string& why, const RecordsToCopy& records);

// Why the record `name` could not be placed, its names cut to what a screen
// shows.
std::string PlacementRefusalShown(const std::string& name, const BlockPlacement& placement);

}  // namespace quill
