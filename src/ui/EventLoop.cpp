#include "ui/EventLoop.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "ui/ControlIds.h"
#include "ui/FileActions.h"
#include "ui/ListActions.h"
#include "ui/ListViewCommands.h"
#include "ui/ListViews.h"
#include "ui/SearchWindow.h"

namespace quill {

namespace {

bool HasTextBesidesSpaces(std::string_view text) {
  return text.find_first_not_of(' ') != std::string_view::npos;
}

bool IsSourceProcedureSelected(UiContext& ui) {
  const int row = GetSelectedItem(ui, SourceListView);
  return row >= 0 && static_cast<std::size_t>(row) < ui.session.SourceProcedures.Count();
}

void ShowShellValue(Toolkit& toolkit, int field, const std::string& value) {
  if (toolkit.GetText(field, kTextReadLimit) != value) toolkit.SetText(field, value);
}

}  // namespace

void UpdateControlStates(UiContext& ui) {
  Toolkit& toolkit = ui.toolkit;
  const bool libraryRowSelected = GetSelectedItem(ui, LibraryListView) != -1;
  toolkit.EnableControl(LibraryRemoveButton, libraryRowSelected);
  toolkit.EnableControl(ToSourceButton, libraryRowSelected);

  const bool sourceProcedureSelected = IsSourceProcedureSelected(ui);
  toolkit.EnableControl(SourceRemoveButton, sourceProcedureSelected);
  toolkit.EnableControl(ToLibraryButton, sourceProcedureSelected);

  // The buttons follow what their fields show once this pass has put the program's
  // values back into them: judged by the field's old text, a freshly chosen
  // file left the button disabled until some other event, and typed text
  // enabled it for a click that then tried to merge an empty name.
  toolkit.EnableControl(MergeButton, HasTextBesidesSpaces(ui.session.MergeFileText));
  toolkit.EnableControl(ImportButton, HasTextBesidesSpaces(ui.session.ImportFilesText));

  ShowShellValue(toolkit, LibraryFileField, ui.session.ProcedureFile);
  ShowShellValue(toolkit, MergeFileField, ui.session.MergeFileText);
  ShowShellValue(toolkit, ImportFilesField, ui.session.ImportFilesText);
}

void RunControlHandler(UiContext& ui, const Event& event) {
  switch (event.control) {
    case LibraryListView:
    case SourceListView:
      RunListViewEvent(ui, event.control, event.type);
      break;
    case LibraryRemoveButton:
      RemoveLibraryProcedure(ui);
      break;
    case SourceRemoveButton:
      RemoveSourceProcedure(ui);
      break;
    case ToSourceButton:
      CopyToSource(ui);
      break;
    case ToLibraryButton:
      CopyToLibrary(ui);
      break;
    case LibraryFileBrowseButton:
      ChooseLibraryFile(ui);
      break;
    case MergeBrowseButton:
      ChooseMergeFile(ui);
      break;
    case MergeButton:
      MergeLibraryFile(ui);
      break;
    case ImportBrowseButton:
      ChooseImportFiles(ui);
      break;
    case ImportButton:
      ImportSourceFiles(ui);
      break;
    default:
      break;
  }
}

namespace {

// A selection change in a list changes no record; everything else the main
// window's controls do may have changed the library the search shows.
bool MayChangeLibrary(const Event& event) {
  const bool isListView = event.control == LibraryListView || event.control == SourceListView;
  return !(isListView && event.type == ControlEventType::Changed);
}

// The event held back by a look for typing, else the next one to come.
Event NextEvent(UiContext& ui) {
  if (!ui.heldEvent) return ui.toolkit.WaitEvent();
  const Event event = *ui.heldEvent;
  ui.heldEvent.reset();
  return event;
}

}  // namespace

void RunEventLoop(UiContext& ui) {
  for (;;) {
    UpdateControlStates(ui);
    UpdateSearchWindow(ui);
    const Event event = NextEvent(ui);
    // Taken now: a question's box and its closing may bring another of our
    // windows forward before the action's next question.
    ui.actionWindow = event.window;
    ui.toolkit.SetPromptOwner(event.window);
    if (event.kind == EventKind::CloseRequest) {
      // Closing the main window closes the search window with it.
      CloseSearchWindow(ui);
      if (event.window == SearchWindow) continue;
      return;
    }
    if (event.kind == EventKind::Shortcut && event.shortcut == Shortcut::Find) {
      OpenSearchWindow(ui);
    }
    if (event.kind == EventKind::Shortcut && event.shortcut == Shortcut::Escape &&
        event.window == SearchWindow) {
      CloseSearchWindow(ui);
      ui.toolkit.ActivateWindow(MainWindow);
    }
    if (event.kind != EventKind::Control) continue;
    if (event.window == SearchWindow) {
      HandleSearchWindowEvent(ui, event);
      continue;
    }
    RunControlHandler(ui, event);
    if (MayChangeLibrary(event)) RefreshSearchResults(ui);
  }
}

}  // namespace quill
