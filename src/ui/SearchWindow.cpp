#include "ui/SearchWindow.h"

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/VisibleText.h"
#include "source/NeededProcedures.h"
#include "source/PureBasicTokens.h"
#include "ui/ControlIds.h"
#include "ui/ListActions.h"
#include "ui/ListViews.h"

namespace quill {

namespace {

// Not kWindowCentered: a window centred over its owner is a modal one's place,
// and this one leaves the main window usable. It is placed by hand instead.
constexpr unsigned kSearchWindowFlags = kSystemMenu | kMinimizeButton | kSizingBorder;
// What the results list keeps free of columns: its border and a vertical
// scroll bar, so that no sideways scroll bar appears for the last pixels.
constexpr int kResultsScrollBarRoom = 24;
// As many called procedures as the question about them names.
constexpr std::size_t kCalledNamesShown = 20;
// The line between a preview's code and the record's description.
constexpr std::string_view kPreviewDescriptionHeading = "Beschreibung:";
// Searches kept for taking letters back; each holds a few bytes per hit.
constexpr std::size_t kRecentSearches = 8;
// Typing on in a long list, this many rows (more than a maximised window
// shows) are put on the screen before the rest of the hits are searched; a
// search of fewer previous hits than kFirstRowsFrom takes no time to speak of.
constexpr std::size_t kFirstRows = 64;
constexpr std::size_t kFirstRowsFrom = 4096;

std::string FieldName(const SearchHit& hit) {
  switch (hit.field) {
    case FoundIn::Name:
      return "Name";
    case FoundIn::Parameters:
      return "Parameter";
    case FoundIn::Description:
      return "Beschreibung";
    case FoundIn::Code:
      return "Code, Zeile " + std::to_string(hit.codeLine);
  }
  return {};
}

void CreateControls(Toolkit& toolkit, const SearchWindowLayout& layout) {
  toolkit.CreateLabel(SearchLabel,
                      {layout.label.x, layout.label.y, layout.label.width, layout.label.height},
                      "Suchen nach:", false);
  toolkit.CreateTextField(SearchField,
                          {layout.field.x, layout.field.y, layout.field.width, layout.field.height},
                          "", false);
  toolkit.CreateListView(
      SearchResultsView,
      {layout.results.x, layout.results.y, layout.results.width, layout.results.height}, "Name",
      layout.resultColumns[0]);
  toolkit.AddColumn(SearchResultsView, 1, "Parameter", layout.resultColumns[1]);
  toolkit.AddColumn(SearchResultsView, 2, "Fundstelle", layout.resultColumns[2]);
  toolkit.CreateCodeView(SearchPreview, {layout.preview.x, layout.preview.y, layout.preview.width,
                                         layout.preview.height});
  toolkit.CreateLabel(SearchCalledLabel,
                      {layout.called.x, layout.called.y, layout.called.width, layout.called.height},
                      "", false);
  toolkit.CreateButton(SearchInsertButton,
                       {layout.insertButton.x, layout.insertButton.y, layout.insertButton.width,
                        layout.insertButton.height},
                       "In Quellcode einfügen", false);
  toolkit.CreateButton(
      SearchShowButton,
      {layout.showButton.x, layout.showButton.y, layout.showButton.width, layout.showButton.height},
      "In Liste zeigen", false);
}

void ApplyLayout(Toolkit& toolkit, const SearchWindowLayout& layout) {
  const auto place = [&toolkit](int control, const SearchWindowLayout::Box& box) {
    toolkit.ResizeControl(control, {box.x, box.y, box.width, box.height});
  };
  place(SearchLabel, layout.label);
  place(SearchField, layout.field);
  place(SearchResultsView, layout.results);
  place(SearchPreview, layout.preview);
  place(SearchCalledLabel, layout.called);
  place(SearchInsertButton, layout.insertButton);
  place(SearchShowButton, layout.showButton);
  for (std::size_t column = 0; column < layout.resultColumns.size(); ++column) {
    toolkit.SetColumnWidth(SearchResultsView, static_cast<int>(column),
                           layout.resultColumns[column]);
  }
}

// Between the search window and the main window when it opens beside it.
constexpr int kGapToMainWindow = 8;

// `frame` moved as little as it takes to lie inside `area`, its top-left
// corner first where it is larger.
WindowGeometry KeptInside(WindowGeometry frame, const WindowGeometry& area) {
  frame.x = std::max(std::min(frame.x, area.x + area.width - frame.width), area.x);
  frame.y = std::max(std::min(frame.y, area.y + area.height - frame.height), area.y);
  return frame;
}

// The first place of the open window's frame: beside the main window, on the
// side where its screen has more room, so that it hides neither list; pushed
// back onto the screen where the room is short, covering as little of the
// main window as the screen allows.
WindowGeometry PlaceBesideMainWindow(Toolkit& toolkit) {
  const WindowGeometry main = toolkit.GetWindowFrame(MainWindow);
  WindowGeometry own = toolkit.GetWindowFrame(SearchWindow);
  const WindowGeometry area = toolkit.WorkAreaAt(main.x + main.width / 2, main.y + main.height / 2);
  const int roomRight = area.x + area.width - (main.x + main.width);
  const int roomLeft = main.x - area.x;
  own.x = roomRight >= roomLeft ? main.x + main.width + kGapToMainWindow
                                : main.x - kGapToMainWindow - own.width;
  own.y = main.y;
  return KeptInside(own, area);
}

// A place saved earlier, kept whole on the screen its title bar is on (the
// primary one when that screen is gone).
WindowGeometry PlaceOnItsScreen(Toolkit& toolkit, const WindowPlace& place) {
  WindowGeometry own = toolkit.GetWindowFrame(SearchWindow);
  own.x = place.x;
  own.y = place.y;
  const WindowGeometry area = toolkit.WorkAreaAt(own.x + own.width / 2, own.y + 1);
  return KeptInside(own, area);
}

void RememberPlace(UiContext& ui) {
  const WindowGeometry geometry = ui.toolkit.GetWindowGeometry(SearchWindow);
  // A minimised window has no client area and stands off the screen; the
  // place it had before is the one to come back to.
  if (geometry.width <= 0 || geometry.height <= 0) {
    ui.session.SearchWindowPlace = ui.search.lastPlace;
    return;
  }
  ui.session.SearchWindowPlace = {geometry, true};
}

// The library record of the selected result; -1 when none is selected.
int SelectedRecord(UiContext& ui) {
  const int row = GetSelectedItem(ui, SearchResultsView);
  const std::vector<SearchHit>& hits = ui.search.result->hits;
  if (row < 0 || static_cast<std::size_t>(row) >= hits.size()) return -1;
  const std::size_t record = hits[static_cast<std::size_t>(row)].record;
  if (record >= ui.session.LibraryProcedures.Count()) return -1;
  return static_cast<int>(record);
}

// The preview's text: the code, and below it the description, where the
// search finds words too.
struct PreviewText {
  std::string text;
  std::size_t descriptionAt = 0;  // where the description begins; 0 for none
};

PreviewText ComposePreview(std::string_view code, std::string_view description) {
  PreviewText preview{std::string(code)};
  if (description.empty()) return preview;
  preview.text += "\r\r";
  preview.text += kPreviewDescriptionHeading;
  preview.text += "\r";
  preview.descriptionAt = preview.text.size();
  preview.text += description;
  return preview;
}

// Under the preview: the library procedures that ">>" of the record would
// bring along, as the question about them would name them; nothing when none
// would come (or the question is switched off).
void ShowCalledProcedures(UiContext& ui, int record) {
  if (record == ui.search.calledRecord) return;
  ui.search.calledRecord = record;
  std::string text;
  if (record >= 0 && ui.session.AskForCalledProcedures) {
    const ProcedureList& library = ui.session.LibraryProcedures;
    const NeededProcedures needed = FindNeededProcedures(library, static_cast<std::size_t>(record),
                                                         ui.session.SourceProcedures);
    if (!needed.IsEmpty()) {
      text = "Kommt mit: " + NeededNamesText(library, needed.asFound, kCalledNamesShown);
    }
  }
  ui.toolkit.SetText(SearchCalledLabel, text);
}

void ShowCode(UiContext& ui, int record, const std::string& query) {
  if (record == ui.search.previewRecord && query == ui.search.previewQuery) return;
  ui.search.previewRecord = record;
  ui.search.previewQuery = query;
  if (record < 0) {
    ui.toolkit.SetCode(SearchPreview, "", {}, {});
    return;
  }
  const ProcedureRecord& shown = ui.session.LibraryProcedures.At(static_cast<std::size_t>(record));
  const std::string_view code = shown.Code();
  const PreviewText preview = ComposePreview(code, shown.Description);
  std::vector<MarkedRange> marks;
  const auto markAll = [&](std::string_view part, std::size_t at) {
    for (const WordMatch& found : AllOccurrences(part, query)) {
      marks.push_back({at + found.offset, found.length});
    }
  };
  markAll(code, 0);
  if (preview.descriptionAt != 0) markAll(shown.Description, preview.descriptionAt);
  ui.toolkit.SetCode(SearchPreview, preview.text, TokenizePureBasic(code), marks);
}

// `paintFirst`: unless the rows and the code are on the screen already.
void ShowPreview(UiContext& ui, bool paintFirst = true) {
  const int record = SelectedRecord(ui);
  ShowCode(ui, record, ui.search.result->query);
  // The line under the preview asks which procedures of the library the
  // record needs that the source lacks, which indexes both lists (a frame
  // and more at the format's limit): the rows and the code a person looks
  // at first are on the screen before it.
  if (paintFirst && record >= 0 && record != ui.search.calledRecord &&
      ui.session.AskForCalledProcedures) {
    ui.toolkit.PaintWindowNow(SearchWindow);
  }
  ShowCalledProcedures(ui, record);
}

// A cell of the result list, read from the hit and its record when the list
// view shows it; "" for a row the results no longer hold.
std::string ResultCell(const UiContext& ui, std::size_t row, std::size_t column) {
  const std::vector<SearchHit>& hits = ui.search.result->hits;
  const ProcedureList& library = ui.session.LibraryProcedures;
  if (row >= hits.size() || hits[row].record >= library.Count()) return {};
  const ProcedureRecord& record = library.At(hits[row].record);
  switch (column) {
    case 0:
      return MarkInvisibleCharacters(record.Name);
    case 1:
      return MarkInvisibleCharacters(record.Parameters);
    case 2:
      return FieldName(hits[row]);
    default:
      return {};
  }
}

// The result list is a view of the hits: the list view is told how many there
// are and reads the rows it shows, so a keystroke costs the search and the
// rows in sight, not a copy of every hit's texts.
void ShowRows(UiContext& ui, int keepRecord) {
  const std::vector<SearchHit>& hits = ui.search.result->hits;
  const auto kept = std::find_if(hits.begin(), hits.end(), [&](const SearchHit& hit) {
    return static_cast<int>(hit.record) == keepRecord;
  });
  const int keepRow =
      hits.empty() ? -1 : (kept == hits.end() ? 0 : static_cast<int>(kept - hits.begin()));
  ui.toolkit.SetRowView(SearchResultsView, hits.size(), [&ui](std::size_t row, std::size_t column) {
    return ResultCell(ui, row, column);
  });
  SelectListItem(ui, SearchResultsView, keepRow);
}

void ShowResults(UiContext& ui, int keepRecord, bool paintFirst = true) {
  ShowRows(ui, keepRecord);
  ShowPreview(ui, paintFirst);
}

// Whether both queries hold the same words (a space typed after a word adds
// none): each narrows the other.
bool HasSameWords(std::string_view query, std::string_view other) {
  return IsNarrowingOf(query, other) && IsNarrowingOf(other, query);
}

// The result of `query`, from the recent searches when one of them was for
// the same words or is narrowed by them.
std::shared_ptr<const SearchResult> SearchFor(UiContext& ui, const std::string& query) {
  const std::vector<std::shared_ptr<const SearchResult>>& recent = ui.search.recent;
  const auto same = std::find_if(recent.rbegin(), recent.rend(), [&](const auto& r) {
    return r->query == query || HasSameWords(query, r->query);
  });
  if (same != recent.rend()) return *same;
  const ProcedureList& library = ui.session.LibraryProcedures;
  const auto narrower = std::find_if(recent.rbegin(), recent.rend(),
                                     [&](const auto& r) { return IsNarrowingOf(query, r->query); });
  return std::make_shared<const SearchResult>(narrower != recent.rend()
                                                  ? NarrowSearch(library, query, **narrower)
                                                  : SearchProcedures(library, query));
}

// Typing in a long list: the first rows of the hits and the selected one's
// code are put on the screen before the rest of the hits are searched, which
// the rows and their count then follow before the next key is taken. Nothing
// where the recent searches answer at once, or where the first rows, or the
// row of the selected record, are not sure yet.
bool ShowFirstRowsEarly(UiContext& ui, const std::string& query, int keepRecord) {
  const std::vector<std::shared_ptr<const SearchResult>>& recent = ui.search.recent;
  if (std::any_of(recent.begin(), recent.end(), [&](const auto& r) {
        return r->query == query || HasSameWords(query, r->query);
      })) {
    return false;
  }
  const ProcedureList& library = ui.session.LibraryProcedures;
  const auto narrower = std::find_if(recent.rbegin(), recent.rend(),
                                     [&](const auto& r) { return IsNarrowingOf(query, r->query); });
  if (narrower == recent.rend() ? library.Count() < kFirstRowsFrom
                                : (*narrower)->hits.size() < kFirstRowsFrom) {
    return false;
  }
  SearchResult first = narrower == recent.rend()
                           ? FirstHits(library, query, kFirstRows)
                           : FirstNarrowedHits(library, query, **narrower, kFirstRows);
  if (first.hits.empty()) return false;
  const auto isKept = [&](const SearchHit& hit) {
    return static_cast<int>(hit.record) == keepRecord;
  };
  const bool keptAmongFirst = std::any_of(first.hits.begin(), first.hits.end(), isKept);
  if (!keptAmongFirst && keepRecord >= 0 &&
      IsFoundIn(library.At(static_cast<std::size_t>(keepRecord)), query)) {
    return false;
  }
  // Rows that stay as they are shown keep their selection; only the code's
  // marks follow the new text.
  const std::vector<SearchHit>& shown = ui.search.result->hits;
  if (keptAmongFirst && shown.size() >= first.hits.size() &&
      std::equal(first.hits.begin(), first.hits.end(), shown.begin())) {
    ShowCode(ui, SelectedRecord(ui), first.query);
  } else {
    ui.search.result = std::make_shared<const SearchResult>(std::move(first));
    ShowRows(ui, keepRecord);
    ShowCode(ui, SelectedRecord(ui), ui.search.result->query);
  }
  ui.toolkit.PaintWindowNow(SearchWindow);
  return true;
}

void Remember(SearchWindowState& search) {
  std::erase(search.recent, search.result);
  search.recent.push_back(search.result);
  if (search.recent.size() > kRecentSearches) search.recent.erase(search.recent.begin());
}

bool IsSearchFieldEdit(const Event& event) {
  return event.kind == EventKind::Control && event.window == SearchWindow &&
         event.control == SearchField;
}

// Takes the edits of the search field that have arrived and wait to be
// handled (keys typed while the last search ran): the field's text holds
// them all, so one search for that text serves them. Looks without waiting,
// and stops at the first other event, which the event loop handles next, in
// its turn. True when it took any.
bool TakeTypingThatArrived(UiContext& ui) {
  bool took = false;
  while (!ui.heldEvent) {
    const Event event = ui.toolkit.WaitEventFor(0);
    if (event.kind == EventKind::None) break;
    if (IsSearchFieldEdit(event)) {
      took = true;
      continue;
    }
    ui.heldEvent = event;
  }
  return took;
}

void SearchForFieldText(UiContext& ui) {
  std::string query = ui.toolkit.GetText(SearchField, kTextReadLimit);
  if (query == ui.search.resultText) return;
  // The newest text wins: a search for text already typed over is never run.
  if (TakeTypingThatArrived(ui)) {
    query = ui.toolkit.GetText(SearchField, kTextReadLimit);
    if (query == ui.search.resultText) return;
  }
  const int keepRecord = SelectedRecord(ui);
  const bool paintedEarly = ShowFirstRowsEarly(ui, query, keepRecord);
  std::shared_ptr<const SearchResult> found = SearchFor(ui, query);
  // Typing on often keeps every hit where it was: the rows and their
  // selection stay, only the preview's mark follows the new text.
  const bool sameHits = found->hits == ui.search.result->hits;
  ui.search.result = std::move(found);
  ui.search.resultText = std::move(query);
  Remember(ui.search);
  if (sameHits) {
    ShowPreview(ui, !paintedEarly);
    return;
  }
  ShowResults(ui, keepRecord, !paintedEarly);
}

// The window that is current between the search window's own calls: the
// main window, or the search window itself where it is alone.
int HomeWindow(const UiContext& ui) {
  return ui.picking ? SearchWindow : MainWindow;
}

// Selects the record's row in the library list and scrolls it into view.
bool SelectInLibrary(UiContext& ui, int record) {
  if (record < 0) return false;
  SelectListItem(ui, LibraryListView, record);
  return true;
}

void InsertIntoSource(UiContext& ui) {
  const int record = SelectedRecord(ui);
  if (ui.picking) {
    ui.pickedRecord = record;
    return;
  }
  if (!SelectInLibrary(ui, record)) return;
  CopyToSource(ui);
  // What came along is in the source now.
  ui.search.calledRecord = -1;
  ShowCalledProcedures(ui, record);
}

// Down in the field: on to the hits, the first one selected when none is.
void MoveToResults(UiContext& ui) {
  if (ui.toolkit.RowCount(SearchResultsView) == 0) return;
  if (GetSelectedItem(ui, SearchResultsView) < 0) SelectListItem(ui, SearchResultsView, 0);
  ui.toolkit.SetFocus(SearchResultsView);
  ShowPreview(ui);
}

void ShowInLibrary(UiContext& ui) {
  if (ui.picking) return;
  if (!SelectInLibrary(ui, SelectedRecord(ui))) return;
  // The row shows whose it is only with its name in view.
  ui.toolkit.ShowFirstColumn(LibraryListView);
  ui.toolkit.ActivateWindow(MainWindow);
  ui.toolkit.SetFocus(LibraryListView);
}

void EditResultDescription(UiContext& ui) {
  // The picker has no list to edit in: a double-click chooses the hit.
  if (ui.picking) {
    InsertIntoSource(ui);
    return;
  }
  if (!SelectInLibrary(ui, SelectedRecord(ui))) return;
  EditLibraryDescription(ui);
  RefreshSearchResults(ui);
}

}  // namespace

SearchWindowLayout LayOutSearchWindow(int width, int height) {
  const auto atLeast0 = [](int value) { return std::max(value, 0); };
  const int inner = atLeast0(width - 10);
  const int listsHeight = atLeast0(height - 90);
  const int resultsHeight = listsHeight / 3;
  const int halfWidth = atLeast0((width - 15) / 2);
  SearchWindowLayout layout;
  layout.label = {5, 8, 90, 16};
  layout.field = {100, 5, atLeast0(width - 105), 20};
  layout.results = {5, 30, inner, resultsHeight};
  layout.preview = {5, 35 + resultsHeight, inner, listsHeight - resultsHeight};
  layout.called = {5, 38 + listsHeight, inner, 16};
  layout.insertButton = {5, atLeast0(height - 25), halfWidth, 20};
  layout.showButton = {atLeast0((width - 5) / 2 + 5), atLeast0(height - 25), halfWidth, 20};
  // In the shares of 180, 260 and 120 pixels that a window of the first
  // size shows; the last takes what rounding leaves.
  const int columnsWidth = atLeast0(inner - kResultsScrollBarRoom);
  layout.resultColumns[0] = columnsWidth * 180 / 560;
  layout.resultColumns[1] = columnsWidth * 260 / 560;
  layout.resultColumns[2] = columnsWidth - layout.resultColumns[0] - layout.resultColumns[1];
  return layout;
}

void OpenSearchWindow(UiContext& ui) {
  Toolkit& toolkit = ui.toolkit;
  if (ui.search.open) {
    toolkit.ActivateWindow(SearchWindow);
    toolkit.SetFocus(SearchField);
    return;
  }
  const WindowPlace& saved = ui.session.SearchWindowPlace;
  const int width = saved.known ? saved.width : kSearchWindowWidth;
  const int height = saved.known ? saved.height : kSearchWindowHeight;
  if (!toolkit.OpenWindow(SearchWindow, width, height, "Suchen", kSearchWindowFlags)) {
    toolkit.UseWindow(MainWindow);
    return;
  }
  // Placed once it is open, when the size of its frame is known.
  const WindowGeometry frame =
      saved.known ? PlaceOnItsScreen(toolkit, saved) : PlaceBesideMainWindow(toolkit);
  toolkit.SetWindowGeometry(SearchWindow, {frame.x, frame.y, width, height});
  ui.search = SearchWindowState{};
  ui.search.open = true;
  ui.search.laidOutWidth = toolkit.WindowClientWidth();
  ui.search.laidOutHeight = toolkit.WindowClientHeight();
  CreateControls(toolkit, LayOutSearchWindow(ui.search.laidOutWidth, ui.search.laidOutHeight));
  toolkit.UseWindow(MainWindow);
  toolkit.SetFocus(SearchField);
}

bool OpenPickerWindow(UiContext& ui, std::string_view word) {
  Toolkit& toolkit = ui.toolkit;
  if (!toolkit.OpenWindow(SearchWindow, kSearchWindowWidth, kSearchWindowHeight, "Suchen",
                          kSearchWindowFlags | kWindowCentered)) {
    return false;
  }
  ui.search = SearchWindowState{};
  ui.search.open = true;
  ui.search.laidOutWidth = toolkit.WindowClientWidth();
  ui.search.laidOutHeight = toolkit.WindowClientHeight();
  CreateControls(toolkit, LayOutSearchWindow(ui.search.laidOutWidth, ui.search.laidOutHeight));
  toolkit.SetText(SearchField, word);
  SearchForFieldText(ui);
  toolkit.SetFocus(SearchField);
  return true;
}

void CloseSearchWindow(UiContext& ui) {
  if (!ui.search.open) return;
  RememberPlace(ui);
  ui.toolkit.CloseWindow(SearchWindow);
  ui.search = SearchWindowState{};
  ui.toolkit.UseWindow(MainWindow);
}

void UpdateSearchWindow(UiContext& ui) {
  if (!ui.search.open) return;
  Toolkit& toolkit = ui.toolkit;
  toolkit.UseWindow(SearchWindow);
  const int width = toolkit.WindowClientWidth();
  const int height = toolkit.WindowClientHeight();
  toolkit.UseWindow(HomeWindow(ui));
  // A minimised window reports no client area; its layout waits for the restore.
  if (width > 0 && height > 0) {
    const WindowGeometry geometry = toolkit.GetWindowGeometry(SearchWindow);
    ui.search.lastPlace = {{geometry.x, geometry.y, width, height}, true};
  }
  if ((width != ui.search.laidOutWidth || height != ui.search.laidOutHeight) && width > 0 &&
      height > 0) {
    ui.search.laidOutWidth = width;
    ui.search.laidOutHeight = height;
    ApplyLayout(toolkit, LayOutSearchWindow(width, height));
  }
  // Backends differ in how an edit reaches the loop (a control event or just
  // activity); looking at the field before every wait serves them all.
  SearchForFieldText(ui);
  const bool selected = SelectedRecord(ui) != -1;
  toolkit.EnableControl(SearchInsertButton, selected);
  toolkit.EnableControl(SearchShowButton, selected && !ui.picking);
}

void HandleSearchWindowEvent(UiContext& ui, const Event& event) {
  if (!ui.search.open) return;
  switch (event.control) {
    case SearchField:
      SearchForFieldText(ui);
      if (event.type == ControlEventType::DownKey) MoveToResults(ui);
      if (event.type == ControlEventType::Activated) InsertIntoSource(ui);
      break;
    case SearchResultsView:
      if (event.type == ControlEventType::Activated) {
        if (event.byKeyboard) {
          InsertIntoSource(ui);
        } else {
          EditResultDescription(ui);
        }
      } else {
        ShowPreview(ui);
      }
      break;
    case SearchInsertButton:
      InsertIntoSource(ui);
      break;
    case SearchShowButton:
      ShowInLibrary(ui);
      break;
    default:
      break;
  }
}

void RefreshSearchResults(UiContext& ui) {
  if (!ui.search.open) return;
  const int keepRecord = SelectedRecord(ui);
  ui.search.recent.clear();
  ui.search.resultText = ui.toolkit.GetText(SearchField, kTextReadLimit);
  ui.search.result = std::make_shared<const SearchResult>(
      SearchProcedures(ui.session.LibraryProcedures, ui.search.resultText));
  Remember(ui.search);
  // The same record number may now hold another procedure, and the source
  // may now have what it calls.
  ui.search.previewRecord = -1;
  ui.search.calledRecord = -1;
  ShowResults(ui, keepRecord);
}

}  // namespace quill
