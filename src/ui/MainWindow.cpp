/*
 * Builds the main window from fixed pixel positions: a procedures panel with two list columns on
 * the left, an options panel with three file rows on the right. Each panel function walks a
 * LayoutCursor through its frame, and the row and column helpers move that same cursor, so the
 * order of the calls decides where a control lands. The window is opened before the panels fill
 * it, and showing it is a separate last step.
 */
#include "ui/MainWindow.h"

#include <string_view>

#include "ui/ControlIds.h"

namespace quill {

namespace {

// The two frames fill this area with margins of 5 pixels: 5 to 495 and 500 to 695 across, 5 to 295
// down.
constexpr int kClientWidth = 700;
constexpr int kClientHeight = 300;

struct ColumnSpec {
  std::string_view title;
  int width;
};

// The order here is the column numbering. The widths add up to 610 pixels in a list view 225 wide,
// so at first only the name and the start of the parameters fit.
constexpr ColumnSpec kLibraryColumns[] = {
    {"Name", 150}, {"Parameter", 300}, {"Zeilenanzahl", 80}, {"Beschreibung", 80}};
constexpr ColumnSpec kSourceColumns[] = {
    {"Name", 150}, {"Parameter", 300}, {"Zeile", 80}, {"Zeilenanzahl", 80}};

// The cursor at which the next control goes; it only lives while the window
// is being built.
struct LayoutCursor {
  int x = 0;
  int y = 0;
};

// CreateListView already brings column 0, so the loop adds columns from index 1 on.
template <std::size_t N>
void CreateListViewWithColumns(Toolkit& toolkit, int control, const Rect& box,
                               const ColumnSpec (&columns)[N]) {
  toolkit.CreateListView(control, box, columns[0].title, columns[0].width);
  for (std::size_t i = 1; i < N; ++i) {
    toolkit.AddColumn(control, static_cast<int>(i), columns[i].title, columns[i].width);
  }
}

// A label, the list view below it and its "Entfernen" button. The button
// follows the height the toolkit gives the list view, and the cursor comes
// back to the label row afterwards.
template <std::size_t N>
void CreateListColumn(Toolkit& toolkit, LayoutCursor& at, int label, std::string_view caption,
                      int listView, const ColumnSpec (&columns)[N], int removeButton) {
  toolkit.CreateLabel(label, {at.x, at.y, 225, 16}, caption, false);
  at.y += 16;
  CreateListViewWithColumns(toolkit, listView, {at.x, at.y, 225, 265 - at.y}, columns);
  at.y += toolkit.ControlHeight(listView) + 5;
  toolkit.CreateButton(removeButton, {at.x, at.y, 225, 20}, "Entfernen", false);
  // With the label at y 20 the list starts at 36; if it gets the 229 pixels asked for, the button
  // lands at 270, and 270 - (229 + 21) is 20 again. The 21 is the label's 16 plus the gap of 5.
  at.y -= toolkit.ControlHeight(listView) + 21;
}

// A bordered label with a text field below it and the field's "..." button to
// its right; the cursor stays on the field's row.
void CreateFileRow(Toolkit& toolkit, LayoutCursor& at, int label, std::string_view caption,
                   int field, std::string_view fieldText, bool readOnly, int browseButton) {
  toolkit.CreateLabel(label, {at.x, at.y, 185, 16}, caption, true);
  at.y += 16;
  toolkit.CreateTextField(field, {at.x, at.y, 160, 20}, fieldText, readOnly);
  toolkit.CreateButton(browseButton, {at.x + 165, at.y, 20, 20}, "...", false);
}

void CreateProceduresPanel(Toolkit& toolkit) {
  LayoutCursor at{5, 5};
  toolkit.CreateFrame(ProceduresFrame, {at.x, at.y, 490, 295 - at.y}, "Prozeduren");
  at.x += 5;
  at.y += 15;
  CreateListColumn(toolkit, at, LibraryLabel, "Gespeicherte Prozeduren:", LibraryListView,
                   kLibraryColumns, LibraryRemoveButton);
  // Only x changes, because the first column has brought y back to the label row.
  at.x = 265;
  CreateListColumn(toolkit, at, SourceLabel, "Prozeduren im Quellcode:", SourceListView,
                   kSourceColumns, SourceRemoveButton);

  // 36 is the top of both list views, and the buttons stand in the gap between them, from x 235 to
  // 265.
  at = {240, 36};
  toolkit.CreateButton(ToSourceButton, {at.x, at.y, 20, 16}, ">>", false);
  at.y += 21;
  toolkit.CreateButton(ToLibraryButton, {at.x, at.y, 20, 16}, "<<", false);
}

void CreateOptionsPanel(Toolkit& toolkit, std::string_view procedureFile) {
  LayoutCursor at{500, 5};
  toolkit.CreateFrame(OptionsFrame, {at.x, at.y, 195, 295 - at.y}, "Optionen und Extras");
  at.x += 5;
  at.y += 15;

  CreateFileRow(toolkit, at, LibraryFileLabel, "Prozeduren-Liste:", LibraryFileField, procedureFile,
                true, LibraryFileBrowseButton);
  // The field's height of 20 and a gap of 5, since the row leaves the cursor at the field's top.
  at.y += 25;

  CreateFileRow(toolkit, at, MergeLabel, "Externe Liste einmischen", MergeFileField, "", false,
                MergeBrowseButton);
  at.y += 20;
  toolkit.CreateButton(MergeButton, {at.x, at.y, 185, 18}, "Mischen", false);
  at.y += 23;

  CreateFileRow(toolkit, at, ImportLabel, "Prozeduren aus Dateien importieren", ImportFilesField,
                "", false, ImportBrowseButton);
  at.y += 20;
  toolkit.CreateButton(ImportButton, {at.x, at.y, 185, 18}, "Importieren", false);
}

}  // namespace

bool PrepareMainWindow(UiContext& ui) {
  if (!ui.toolkit.OpenWindow(MainWindow, kClientWidth, kClientHeight, "Quillstash",
                             kSystemMenu | kMinimizeButton | kScreenCentered | kOpenHidden)) {
    return false;
  }
  CreateProceduresPanel(ui.toolkit);
  // The path is read once, here, so the session must hold it before the window is built.
  CreateOptionsPanel(ui.toolkit, ui.session.ProcedureFile);
  return true;
}

bool OpenMainWindow(UiContext& ui) {
  if (!PrepareMainWindow(ui)) return false;
  ui.toolkit.ShowWindow(MainWindow);
  return true;
}

}  // namespace quill
