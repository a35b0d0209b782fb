#include "ui/ListActions.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/Prompts.h"
#include "source/SourceBuffer.h"
#include "source/SourceEditing.h"
#include "ui/ControlIds.h"
#include "ui/DescriptionDialog.h"
#include "ui/ListViews.h"

namespace quill {

namespace {

bool IsRecordRow(int row, const ProcedureList& list) {
  return row >= 0 && static_cast<std::size_t>(row) < list.Count();
}

bool ConfirmRemoval(UiContext& ui, const std::string& name) {
  return AskUser(ui.session.dialogs, "Wirklich löschen?",
                 "Wollen sie die Prozedur \"" + name + "\" wirklich löschen?", Buttons::YesNo,
                 Icon::Question) == Answer::Yes;
}

bool ConfirmRemovalFromSourceText(UiContext& ui) {
  return AskUser(ui.session.dialogs, "In Quellcode löschen?",
                 "Wollen sie die Prozedur auch im Quellcode löschen?", Buttons::YesNo,
                 Icon::Question) == Answer::Yes;
}

// The record's fields that travel between the two lists; position, block and
// description stay behind.
ProcedureRecord CopyOfProcedure(const ProcedureRecord& record) {
  ProcedureRecord copy;
  copy.Name = record.Name;
  copy.LineCount = record.LineCount;
  copy.Parameters = record.Parameters;
  copy.Code = record.Code;
  return copy;
}

// Moves the lines of every record behind `index` by `delta`.
void ShiftRecordsAfter(ProcedureList& list, std::size_t index, std::int32_t delta) {
  for (std::size_t i = index + 1; i < list.Count(); ++i) {
    list.At(i).StartLine += delta;
    list.At(i).BlockFirstLine += delta;
  }
}

// Deletes the current record, rebuilds its list view and selects the row that
// took its place, or the new last row.
void DeleteCurrentAndReselect(UiContext& ui, ProcedureList& list, int listMask, int listView) {
  auto position = list.CurrentPosition();
  list.DeleteCurrent();
  RefreshListViews(ui, listMask);
  if (list.Count() < position) --position;
  SelectListItem(ui, listView, static_cast<int>(position) - 1);
  ui.toolkit.SetFocus(listView);
}

// Takes the record's own lines out of SourceLines and moves the records
// behind it up by the number of lines that actually went.
void RemoveProcedureLines(Session& session, std::size_t index) {
  ProcedureList& source = session.SourceProcedures;
  const ProcedureRecord& record = source.At(index);
  if (record.BlockLineCount <= 0) return;
  const int removed =
      DeleteSourceLines(session.SourceLines, record.BlockFirstLine, record.BlockLineCount);
  ShiftRecordsAfter(source, index, -removed);
}

// The line after which ">>" appends a block behind `last`, the last source
// procedure: the line right after its closing line. For a procedure that the
// scanner found that is the line following its own lines; for a block that
// ">>" inserted it is the block's closing empty line, so that a new block
// never lands inside an earlier one.
std::int32_t LineAfterClosingLine(const ProcedureRecord& last) {
  const std::int32_t afterOwnLines = last.StartLine + last.LineCount;
  if (last.BlockLineCount <= 0) return afterOwnLines;
  return std::max(afterOwnLines, last.BlockFirstLine + last.BlockLineCount - 1);
}

struct BlockPlace {
  std::int32_t startLine = 0;  // what the new record shows as its line
  std::int32_t anchor = 0;     // the line InsertProcedureText places the block at
  int after = 0;
};

// Where ">>" puts the block and creates the new source record; the new record
// is current afterwards.
BlockPlace PlaceNewSourceRecord(UiContext& ui, ProcedureRecord copy) {
  ProcedureList& source = ui.session.SourceProcedures;
  if (source.IsEmpty()) {
    source.AddAfterCurrent(std::move(copy));
    return {};
  }
  const int row = std::max(GetSelectedItem(ui, SourceListView), 0);
  if (IsRecordRow(row, source)) {
    source.MoveToIndex(row);
    const ProcedureRecord& before = source.Current();
    // A record that ">>" appended has its line just above its block, which
    // may be the closing line of the block before; its own block is the place.
    const std::int32_t anchor =
        before.BlockLineCount > 0 ? before.BlockFirstLine : before.StartLine;
    const BlockPlace place{before.StartLine, anchor, 0};
    source.InsertBeforeCurrent(std::move(copy));
    return place;
  }
  source.MoveLast();
  // A block after the editor's settings marker would never be written: when
  // the last procedure ends right above the marker, the block goes before it.
  std::int32_t line = LineAfterClosingLine(source.Current());
  const LineList& lines = ui.session.SourceLines;
  const std::size_t written = WrittenLineCount(lines);
  if (written < lines.Count()) line = std::min(line, static_cast<std::int32_t>(written));
  source.AddAfterCurrent(std::move(copy));
  return {line, line, 1};
}

}  // namespace

void EditLibraryDescription(UiContext& ui) {
  ProcedureList& library = ui.session.LibraryProcedures;
  const int row = GetSelectedItem(ui, LibraryListView);
  if (!IsRecordRow(row, library)) return;
  library.MoveToIndex(row);
  ProcedureRecord& record = library.Current();
  record.Description = EditDescription(ui, record.Description, record.Name);
  RefreshListViews(ui, kLibraryMask);
}

void EditSourceDescription(UiContext& ui) {
  ProcedureList& source = ui.session.SourceProcedures;
  const int row = GetSelectedItem(ui, SourceListView);
  if (!IsRecordRow(row, source)) return;
  source.MoveToIndex(row);
  ProcedureRecord& record = source.Current();
  record.Description = EditDescription(ui, record.Description, record.Name);
  RefreshListViews(ui, kSourceMask);
}

void RemoveLibraryProcedure(UiContext& ui) {
  ProcedureList& library = ui.session.LibraryProcedures;
  const int row = GetSelectedItem(ui, LibraryListView);
  if (!IsRecordRow(row, library)) return;
  library.MoveToIndex(row);
  if (!ConfirmRemoval(ui, library.Current().Name)) return;
  DeleteCurrentAndReselect(ui, library, kLibraryMask, LibraryListView);
}

void RemoveSourceProcedure(UiContext& ui) {
  ProcedureList& source = ui.session.SourceProcedures;
  const int row = GetSelectedItem(ui, SourceListView);
  if (!IsRecordRow(row, source)) return;
  source.MoveToIndex(row);
  if (!ConfirmRemoval(ui, source.Current().Name)) return;
  if (ConfirmRemovalFromSourceText(ui)) {
    RemoveProcedureLines(ui.session, static_cast<std::size_t>(row));
    source.MakeCurrent(row);
  }
  DeleteCurrentAndReselect(ui, source, kSourceMask, SourceListView);
}

void CopyToLibrary(UiContext& ui) {
  ProcedureList& source = ui.session.SourceProcedures;
  ProcedureList& library = ui.session.LibraryProcedures;
  const int row = GetSelectedItem(ui, SourceListView);
  if (!IsRecordRow(row, source)) return;
  source.MoveToIndex(row);
  library.MoveToIndex(GetSelectedItem(ui, LibraryListView));
  library.InsertBeforeCurrent(CopyOfProcedure(source.Current()));
  RefreshListViews(ui, kLibraryMask);
  ui.toolkit.SetFocus(SourceListView);
  SelectListItem(ui, SourceListView, static_cast<int>(source.CurrentPosition()) - 1);
}

void CopyToSource(UiContext& ui) {
  Session& session = ui.session;
  ProcedureList& library = session.LibraryProcedures;
  ProcedureList& source = session.SourceProcedures;
  const int row = GetSelectedItem(ui, LibraryListView);
  if (!IsRecordRow(row, library)) return;
  library.MoveToIndex(row);

  const BlockPlace place = PlaceNewSourceRecord(ui, CopyOfProcedure(library.Current()));
  const auto index = static_cast<std::size_t>(source.CurrentIndex());

  ProcedureRecord placement;
  placement.StartLine = place.anchor;
  placement.Code = source.Current().Code;
  const auto linesBefore = session.SourceLines.Count();
  InsertProcedureText(session.SourceLines, placement, place.after);
  // Counted rather than derived from LineCount, so that the bookkeeping
  // follows the lines that are really there.
  const auto inserted = static_cast<std::int32_t>(session.SourceLines.Count() - linesBefore);

  ProcedureRecord& added = source.At(index);
  added.StartLine = place.startLine;
  added.BlockFirstLine =
      static_cast<std::int32_t>(session.SourceLines.CurrentPosition()) - inserted + 1;
  added.BlockLineCount = inserted;
  ShiftRecordsAfter(source, index, inserted);

  RefreshListViews(ui, kSourceMask);
  ui.toolkit.SetFocus(LibraryListView);
  SelectListItem(ui, LibraryListView, static_cast<int>(library.CurrentPosition()) - 1);
}

}  // namespace quill
