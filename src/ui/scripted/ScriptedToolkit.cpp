// The Toolkit operations of the scripted backend: windows, controls and list
// views kept as records. The event script and the prompts live in
// ScriptedScript.cpp and ScriptedPrompts.cpp.

#include "ui/scripted/ScriptedToolkit.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace quill {

namespace {

const ScriptedWindow kNoWindow{};
const ScriptedControl kNoControl{};

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

}  // namespace

ScriptedToolkit::ScriptedToolkit(ScriptErrorHandler onScriptError)
    : onScriptError_(std::move(onScriptError)) {}

void ScriptedToolkit::ReportScriptError(const std::string& message) {
  scriptErrors_.push_back(message);
  if (onScriptError_) {
    onScriptError_(message);
    return;
  }
  std::fprintf(stderr, "ScriptedToolkit script error: %s\n", message.c_str());
  std::abort();
}

// ---- Set-up ----------------------------------------------------------------

void ScriptedToolkit::SetScriptErrorHandler(ScriptErrorHandler onScriptError) {
  onScriptError_ = std::move(onScriptError);
}

void ScriptedToolkit::SetScreenSize(int width, int height) {
  screenWidth_ = width;
  screenHeight_ = height;
}

void ScriptedToolkit::SetFrameMetrics(FrameMetrics metrics) {
  metrics_ = metrics;
  for (auto& [number, window] : windows_) UpdateOuterSize(window);
}

void ScriptedToolkit::FailOpenWindow(int window, bool fail) {
  if (fail) {
    failingWindows_.insert(window);
  } else {
    failingWindows_.erase(window);
  }
}

void ScriptedToolkit::ForceListViewHeight(int height) {
  forcedListViewHeight_ = height;
}

void ScriptedToolkit::SetReportedHeight(int control, int height) {
  ScriptedControl* record = ControlFor(control, "SetReportedHeight");
  if (record == nullptr) return;
  record->reportedHeight = height;
  if (record->kind == ControlKind::ListView) record->FitRowsToHeight();
}

void ScriptedToolkit::SetVisibleRows(int control, int fullRows, bool partialRow) {
  ScriptedControl* record = ListViewFor(control, "SetVisibleRows");
  if (record == nullptr) return;
  record->fullRows = std::max(0, fullRows);
  record->partialRow = partialRow;
  record->rowsSetByTest = true;
}

void ScriptedToolkit::SetTopRow(int control, int row) {
  ScriptedControl* record = ListViewFor(control, "SetTopRow");
  if (record == nullptr) return;
  record->topRow = std::clamp(row, 0, std::max(0, record->RowCount() - 1));
}

void ScriptedToolkit::MoveWindowTo(int window, int x, int y) {
  ScriptedWindow* record = OpenWindowFor(window, "MoveWindowTo");
  if (record == nullptr) return;
  record->x = x;
  record->y = y;
}

void ScriptedToolkit::AnswerOkBoxesAutomatically(bool automatic) {
  autoAnswerOkBoxes_ = automatic;
}

// ---- Lookup ----------------------------------------------------------------

ScriptedWindow* ScriptedToolkit::FindOpenWindow(int window) {
  auto found = windows_.find(window);
  if (found == windows_.end() || !found->second.open) return nullptr;
  return &found->second;
}

ScriptedWindow* ScriptedToolkit::OpenWindowFor(int window, std::string_view operation) {
  ScriptedWindow* record = FindOpenWindow(window);
  if (record == nullptr) {
    ReportScriptError(std::string(operation) + ": window " + std::to_string(window) +
                      " is not open");
  }
  return record;
}

ScriptedControl* ScriptedToolkit::FindControl(int control) {
  auto found = controls_.find(control);
  if (found == controls_.end() || !found->second.exists) return nullptr;
  return &found->second;
}

ScriptedControl* ScriptedToolkit::ControlFor(int control, std::string_view operation) {
  ScriptedControl* record = FindControl(control);
  if (record == nullptr) {
    ReportScriptError(std::string(operation) + ": control " + std::to_string(control) +
                      " does not exist");
  }
  return record;
}

ScriptedControl* ScriptedToolkit::ListViewFor(int control, std::string_view operation) {
  ScriptedControl* record = ControlFor(control, operation);
  if (record == nullptr || record->kind == ControlKind::ListView) return record;
  ReportScriptError(std::string(operation) + ": " + DescribeControl(control) +
                    " is not a list view");
  return nullptr;
}

std::string ScriptedToolkit::DescribeControl(int control) const {
  const ScriptedControl& record = Control(control);
  std::string description = "control " + std::to_string(control);
  if (!record.exists) return description + " (which does not exist)";
  description += " (" + std::string(ControlKindName(record.kind));
  if (!record.text.empty()) description += " " + Quoted(record.text.substr(0, 40));
  return description + " in window " + std::to_string(record.window) + ")";
}

std::string ScriptedToolkit::DescribeOpenWindows() const {
  std::string description;
  for (const auto& [number, window] : windows_) {
    if (!window.open) continue;
    if (!description.empty()) description += ", ";
    description += std::to_string(number) + " " + Quoted(window.title);
    if (!window.shown) description += " (hidden)";
    if (!window.enabled) description += " (disabled)";
  }
  return description.empty() ? "none" : description;
}

// ---- Inspection ------------------------------------------------------------

const ScriptedWindow& ScriptedToolkit::Window(int window) const {
  auto found = windows_.find(window);
  return found == windows_.end() ? kNoWindow : found->second;
}

const ScriptedControl& ScriptedToolkit::Control(int control) const {
  auto found = controls_.find(control);
  return found == controls_.end() ? kNoControl : found->second;
}

std::vector<int> ScriptedToolkit::ControlsOf(int window) const {
  std::vector<const ScriptedControl*> found;
  for (const auto& [number, control] : controls_) {
    if (control.exists && control.window == window) found.push_back(&control);
  }
  std::sort(found.begin(), found.end(), [](const ScriptedControl* a, const ScriptedControl* b) {
    return a->creationOrder < b->creationOrder;
  });
  std::vector<int> numbers;
  numbers.reserve(found.size());
  for (const ScriptedControl* control : found) numbers.push_back(control->number);
  return numbers;
}

std::vector<int> ScriptedToolkit::TabOrder(int window) const {
  std::vector<int> order;
  for (int number : ControlsOf(window)) {
    const ScriptedControl& control = Control(number);
    if (control.IsTabStop() && control.enabled) order.push_back(number);
  }
  return order;
}

// ---- Windows ---------------------------------------------------------------

void ScriptedToolkit::UpdateOuterSize(ScriptedWindow& window) const {
  window.outerWidth = window.clientWidth + 2 * metrics_.border;
  window.outerHeight = window.clientHeight + metrics_.titleBar + 2 * metrics_.border;
}

void ScriptedToolkit::PlaceWindow(ScriptedWindow& window) {
  const ScriptedWindow* active = FindOpenWindow(activeWindow_);
  if (window.HasFlag(kWindowCentered) && active != nullptr) {
    window.x = std::max(0, active->x + active->outerWidth / 2 - window.outerWidth / 2);
    window.y = std::max(0, active->y + active->outerHeight / 2 - window.outerHeight / 2);
    return;
  }
  if (window.HasFlag(kWindowCentered) || window.HasFlag(kScreenCentered)) {
    window.x = screenWidth_ / 2 - window.outerWidth / 2;
    window.y = screenHeight_ / 2 - window.outerHeight / 2;
    return;
  }
  window.x = 0;
  window.y = 0;
}

bool ScriptedToolkit::OpenWindow(int window, int width, int height, std::string_view title,
                                 unsigned flags) {
  if (failingWindows_.count(window) != 0) return false;
  if (FindOpenWindow(window) != nullptr) {
    ReportScriptError("OpenWindow: window " + std::to_string(window) + " is already open");
    CloseWindow(window);
  }
  ScriptedWindow record;
  record.number = window;
  record.open = true;
  record.title = std::string(title);
  record.flags = flags;
  record.shown = (flags & kOpenHidden) == 0;
  record.clientWidth = width;
  record.clientHeight = height;
  record.openOrder = nextOpenOrder_++;
  UpdateOuterSize(record);
  PlaceWindow(record);
  const bool shown = record.shown;
  windows_[window] = std::move(record);
  currentWindow_ = window;
  if (shown) activeWindow_ = window;
  return true;
}

void ScriptedToolkit::ShowWindow(int window) {
  ScriptedWindow* record = OpenWindowFor(window, "ShowWindow");
  if (record == nullptr || record->shown) return;
  record->shown = true;
  activeWindow_ = window;
}

void ScriptedToolkit::CloseWindow(int window) {
  ScriptedWindow* record = FindOpenWindow(window);
  if (record == nullptr) return;
  record->open = false;
  record->minimized = false;
  sizesBeforeMinimize_.erase(window);
  for (auto& [number, control] : controls_) {
    if (control.window != window || !control.exists) continue;
    control.exists = false;
    if (focusedControl_ == number) focusedControl_ = -1;
  }
  if (currentWindow_ == window) currentWindow_ = -1;
  if (activeWindow_ == window) activeWindow_ = -1;
}

void ScriptedToolkit::EnableWindow(int window, bool enabled) {
  ScriptedWindow* record = OpenWindowFor(window, "EnableWindow");
  if (record != nullptr) record->enabled = enabled;
}

int ScriptedToolkit::PromptOwnerWindow() const {
  const auto owner = windows_.find(promptOwner_);
  const bool usable =
      owner != windows_.end() && owner->second.open && owner->second.shown && owner->second.enabled;
  return usable ? promptOwner_ : activeWindow_;
}

void ScriptedToolkit::ActivateWindow(int window) {
  if (OpenWindowFor(window, "ActivateWindow") != nullptr) activeWindow_ = window;
}

void ScriptedToolkit::UseWindow(int window) {
  if (OpenWindowFor(window, "UseWindow") != nullptr) currentWindow_ = window;
}

int ScriptedToolkit::WindowClientWidth() {
  const ScriptedWindow* record = OpenWindowFor(currentWindow_, "WindowClientWidth");
  return record == nullptr ? 0 : record->clientWidth;
}

int ScriptedToolkit::WindowClientHeight() {
  const ScriptedWindow* record = OpenWindowFor(currentWindow_, "WindowClientHeight");
  return record == nullptr ? 0 : record->clientHeight;
}

WindowGeometry ScriptedToolkit::GetWindowGeometry(int window) {
  const ScriptedWindow* record = OpenWindowFor(window, "GetWindowGeometry");
  if (record == nullptr) return {};
  return {record->x, record->y, record->clientWidth, record->clientHeight};
}

WindowGeometry ScriptedToolkit::GetWindowFrame(int window) {
  const ScriptedWindow* record = OpenWindowFor(window, "GetWindowFrame");
  if (record == nullptr) return {};
  return {record->x, record->y, record->outerWidth, record->outerHeight};
}

WindowGeometry ScriptedToolkit::WorkAreaAt(int /*x*/, int /*y*/) {
  return {0, 0, screenWidth_, screenHeight_};
}

void ScriptedToolkit::SetWindowGeometry(int window, const WindowGeometry& geometry) {
  ScriptedWindow* record = OpenWindowFor(window, "SetWindowGeometry");
  if (record == nullptr) return;
  if (!record->HasFlag(kSizingBorder)) {
    ReportScriptError("SetWindowGeometry: window " + std::to_string(window) +
                      " has no sizing border");
    return;
  }
  record->minimized = false;
  record->clientWidth = std::max(geometry.width, 0);
  record->clientHeight = std::max(geometry.height, 0);
  UpdateOuterSize(*record);
  const int titleBarBottom = metrics_.border + metrics_.titleBar;
  record->x = std::clamp(geometry.x, 1 - record->outerWidth, screenWidth_ - 1);
  record->y = std::clamp(geometry.y, 1 - titleBarBottom, screenHeight_ - titleBarBottom);
}

// ---- Controls --------------------------------------------------------------

ScriptedControl* ScriptedToolkit::CreateControl(int control, ControlKind kind, const Rect& box,
                                                std::string_view text) {
  const std::string operation = "Create " + std::string(ControlKindName(kind));
  if (OpenWindowFor(currentWindow_, operation) == nullptr) return nullptr;
  if (FindControl(control) != nullptr) {
    ReportScriptError(operation + ": " + DescribeControl(control) + " already exists");
    if (focusedControl_ == control) focusedControl_ = -1;
  }
  ScriptedControl record;
  record.number = control;
  record.window = currentWindow_;
  record.kind = kind;
  record.exists = true;
  record.creationOrder = nextCreationOrder_++;
  record.x = box.x;
  record.y = box.y;
  record.width = box.width;
  record.height = box.height;
  record.text = std::string(text);
  ScriptedControl& stored = controls_[control];
  stored = std::move(record);
  return &stored;
}

void ScriptedToolkit::CreateFrame(int control, const Rect& box, std::string_view caption) {
  CreateControl(control, ControlKind::Frame, box, caption);
}

void ScriptedToolkit::CreateLabel(int control, const Rect& box, std::string_view text,
                                  bool bordered) {
  ScriptedControl* record = CreateControl(control, ControlKind::Label, box, text);
  if (record != nullptr) record->bordered = bordered;
}

void ScriptedToolkit::CreateButton(int control, const Rect& box, std::string_view caption,
                                   bool isDefault) {
  ScriptedControl* record = CreateControl(control, ControlKind::Button, box, caption);
  if (record != nullptr) record->isDefault = isDefault;
}

void ScriptedToolkit::CreateTextField(int control, const Rect& box, std::string_view text,
                                      bool readOnly) {
  ScriptedControl* record = CreateControl(control, ControlKind::TextField, box, text);
  if (record != nullptr) record->readOnly = readOnly;
}

void ScriptedToolkit::CreateMultiLineField(int control, const Rect& box, std::string_view text) {
  CreateControl(control, ControlKind::MultiLineField, box, text);
}

void ScriptedToolkit::CreateListView(int control, const Rect& box,
                                     std::string_view firstColumnTitle, int firstColumnWidth) {
  ScriptedControl* record = CreateControl(control, ControlKind::ListView, box, std::string_view());
  if (record == nullptr) return;
  record->columns.push_back(ListColumn{std::string(firstColumnTitle), firstColumnWidth});
  record->reportedHeight = forcedListViewHeight_;
  record->FitRowsToHeight();
}

void ScriptedToolkit::EnableControl(int control, bool enabled) {
  ScriptedControl* record = ControlFor(control, "EnableControl");
  if (record != nullptr) record->enabled = enabled;
}

void ScriptedToolkit::SetFocus(int control) {
  const ScriptedControl* record = ControlFor(control, "SetFocus");
  if (record == nullptr) return;
  if (!record->IsTabStop()) {
    ReportScriptError("SetFocus: " + DescribeControl(control) + " cannot take the keyboard focus");
    return;
  }
  focusedControl_ = control;
}

int ScriptedToolkit::ControlHeight(int control) {
  const ScriptedControl* record = ControlFor(control, "ControlHeight");
  return record == nullptr ? 0 : record->ReportedHeight();
}

void ScriptedToolkit::ResizeControl(int control, const Rect& box) {
  const auto [x, y, width, height] = box;
  ScriptedControl* record = ControlFor(control, "ResizeControl");
  if (record == nullptr) return;
  if (x != -1) record->x = x;
  if (y != -1) record->y = y;
  if (width != -1) record->width = width;
  if (height != -1) record->height = height;
  if (record->kind == ControlKind::ListView) record->FitRowsToHeight();
}

std::string ScriptedToolkit::GetText(int control, std::size_t maxChars) {
  const ScriptedControl* record = ControlFor(control, "GetText");
  if (record == nullptr) return {};
  return record->text.substr(0, maxChars);
}

void ScriptedToolkit::SetReadOnly(int control, bool readOnly) {
  if (ScriptedControl* record = ControlFor(control, "SetReadOnly")) record->readOnly = readOnly;
}

void ScriptedToolkit::SetText(int control, std::string_view text) {
  ScriptedControl* record = ControlFor(control, "SetText");
  if (record == nullptr) return;
  if (record->kind == ControlKind::ListView) {
    ReportScriptError("SetText: " + DescribeControl(control) + " has rows, not a text");
    return;
  }
  record->text = std::string(text);
}

// ---- List views ------------------------------------------------------------

void ScriptedToolkit::AddColumn(int control, int index, std::string_view title, int width) {
  ScriptedControl* record = ListViewFor(control, "AddColumn");
  if (record != nullptr) record->AddColumn(index, title, width);
}

void ScriptedToolkit::SetColumnWidth(int control, int column, int width) {
  ScriptedControl* record = ListViewFor(control, "SetColumnWidth");
  if (record == nullptr || column < 0 || width < 0) return;
  if (static_cast<std::size_t>(column) < record->columns.size()) {
    record->columns[static_cast<std::size_t>(column)].width = width;
  }
}

void ScriptedToolkit::ShowFirstColumn(int control) {
  ScriptedControl* record = ListViewFor(control, "ShowFirstColumn");
  if (record != nullptr) ++record->firstColumnRequests;
}

void ScriptedToolkit::SetRows(int control, std::vector<ListRow> rows) {
  ScriptedControl* record = ListViewFor(control, "SetRows");
  if (record == nullptr) return;
  record->ClearRows();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const int row = static_cast<int>(i);
    const ListRow& cells = rows[i];
    record->InsertRow(row, cells.empty() ? std::string_view() : std::string_view(cells[0]));
    for (std::size_t column = 1; column < cells.size(); ++column) {
      record->SetCell(row, static_cast<int>(column), cells[column]);
    }
  }
}

void ScriptedToolkit::SetRowView(int control, std::size_t count, CellText cells) {
  ScriptedControl* record = ListViewFor(control, "SetRowView");
  if (record == nullptr) return;
  record->ClearRows();
  record->rowView = std::move(cells);
  ++record->rowViewsSet;
  if (record->rowView) record->CopyRowView(count);
}

void ScriptedToolkit::RepaintRows(int control) {
  ScriptedControl* record = ListViewFor(control, "RepaintRows");
  if (record == nullptr || !record->rowView) return;
  ++record->rowViewRepaints;
  record->CopyRowView(record->rows.size());
}

int ScriptedToolkit::RowCount(int control) {
  const ScriptedControl* record = ListViewFor(control, "RowCount");
  return record == nullptr ? 0 : record->RowCount();
}

bool ScriptedToolkit::IsRowSelected(int control, int row) {
  const ScriptedControl* record = ListViewFor(control, "IsRowSelected");
  if (record == nullptr || !record->HasRow(row)) return false;
  return record->rows[static_cast<std::size_t>(row)].selected;
}

int ScriptedToolkit::SelectedRow(int control) {
  const ScriptedControl* record = ListViewFor(control, "SelectedRow");
  if (record == nullptr) return -1;
  const std::vector<int> selected = record->SelectedRows();
  return selected.empty() ? -1 : selected.front();
}

void ScriptedToolkit::SetRowSelected(int control, int row, bool selected) {
  ScriptedControl* record = ListViewFor(control, "SetRowSelected");
  if (record != nullptr) record->SetRowSelected(row, selected);
}

void ScriptedToolkit::ScrollRowIntoView(int control, int row) {
  ScriptedControl* record = ListViewFor(control, "ScrollRowIntoView");
  if (record != nullptr) record->ScrollRowIntoView(row);
}

}  // namespace quill
