#include "ui/DescriptionDialog.h"

#include <algorithm>
#include <string>

#include "platform/Prompts.h"
#include "platform/VisibleText.h"
#include "ui/ControlIds.h"
#include "ui/TextForWidget.h"

namespace quill {

namespace {

constexpr int kInitialWidth = 350;
constexpr int kInitialHeight = 300;

// A negative value would be taken for "keep" (-1) or be refused by a toolkit,
// so a dialog shrunk below its margins gets empty controls instead.
int NotBelowZero(int value) {
  return std::max(value, 0);
}

void CreateDialogControls(Toolkit& toolkit, const DescriptionLayout& layout,
                          std::string_view description) {
  const auto& f = layout.field;
  const auto& ok = layout.okButton;
  const auto& cancel = layout.cancelButton;
  toolkit.CreateMultiLineField(DescriptionField, {f.x, f.y, f.width, f.height}, description);
  toolkit.CreateButton(DescriptionOkButton, {ok.x, ok.y, ok.width, ok.height}, "OK", true);
  toolkit.CreateButton(DescriptionCancelButton, {cancel.x, cancel.y, cancel.width, cancel.height},
                       "Abbrechen", false);
}

void ApplyLayout(Toolkit& toolkit, const DescriptionLayout& layout) {
  const auto& f = layout.field;
  const auto& ok = layout.okButton;
  const auto& cancel = layout.cancelButton;
  toolkit.ResizeControl(DescriptionField, {-1, -1, f.width, f.height});
  toolkit.ResizeControl(DescriptionOkButton, {-1, ok.y, ok.width, -1});
  toolkit.ResizeControl(DescriptionCancelButton, {cancel.x, cancel.y, cancel.width, -1});
}

// The first line of a description too long to edit, above its cut start.
constexpr std::string_view kTooLongNote =
    "[Nur lesbar: Die Beschreibung ist zu lang, um sie hier zu bearbeiten. Gezeigt wird ihr "
    "Anfang; sie bleibt unver\xC3\xA4ndert.]\r\n";

std::string ShownCut(std::string_view description) {
  std::string shown(kTooLongNote);
  shown += TextForWidget(description, kMultiLineTextLimit - kTooLongNote.size());
  return shown;
}

std::string DialogTitle(std::string_view name) {
  std::string title = "Beschreibung - \"";
  title += ShownName(name);
  title += '"';
  return title;
}

// A description longer than the program keeps is never cut without a word:
// Yes keeps its start, No (the default) goes back to the text.
bool ConfirmCut(Toolkit& toolkit, std::size_t size) {
  return AskUser(toolkit, "Beschreibung zu lang",
                 "Die Beschreibung ist " + std::to_string(size) +
                     " Bytes lang; übernommen werden nur die ersten " +
                     std::to_string(kTextReadLimit) +
                     ".\r\rSoll sie gekürzt übernommen werden? Mit \"Nein\" können sie sie "
                     "weiter bearbeiten.",
                 Buttons::YesNoDefaultNo, Icon::Question) == Answer::Yes;
}

// Runs the dialog's own loop until OK, Abbrechen or a close request, keeping
// the controls laid out for the current client size. A description that the
// field cannot give back whole is only shown: OK then keeps it as it is.
std::string RunDialogLoop(Toolkit& toolkit, std::string_view description, bool readOnly) {
  int lastWidth = kInitialWidth;
  int lastHeight = kInitialHeight;
  for (;;) {
    const int width = toolkit.WindowClientWidth();
    const int height = toolkit.WindowClientHeight();
    if (width != lastWidth || height != lastHeight) {
      lastWidth = width;
      lastHeight = height;
      ApplyLayout(toolkit, LayOutDescriptionDialog(width, height));
    }

    const Event event = toolkit.WaitEvent();
    // The main window is disabled and sends no close request, so any close
    // request is the dialog's.
    if (event.kind == EventKind::CloseRequest) return std::string(description);
    // Esc is Abbrechen, as in every dialog box.
    if (event.kind == EventKind::Shortcut && event.shortcut == Shortcut::Escape &&
        event.window == DescriptionDialog) {
      return std::string(description);
    }
    if (event.kind != EventKind::Control) continue;
    if (event.control == DescriptionOkButton) {
      if (readOnly) return std::string(description);
      std::string edited = toolkit.GetText(DescriptionField, std::string::npos);
      if (edited.size() <= kTextReadLimit) return edited;
      if (ConfirmCut(toolkit, edited.size()))
        return toolkit.GetText(DescriptionField, kTextReadLimit);
    }
    if (event.control == DescriptionCancelButton) return std::string(description);
  }
}

}  // namespace

DescriptionLayout LayOutDescriptionDialog(int width, int height) {
  const int buttonWidth = NotBelowZero((width - 15) / 2);
  const int buttonY = NotBelowZero(height - 25);
  DescriptionLayout layout;
  layout.field = {5, 5, NotBelowZero(width - 10), NotBelowZero(height - 35)};
  layout.okButton = {5, buttonY, buttonWidth, 20};
  layout.cancelButton = {NotBelowZero((width - 5) / 2 + 5), buttonY, buttonWidth, 20};
  return layout;
}

namespace {

// The dialog is modal for every other window of the program: the search
// window, when open, takes no input either while it runs.
void EnableOtherWindows(UiContext& ui, bool enabled) {
  ui.toolkit.EnableWindow(MainWindow, enabled);
  if (ui.search.open) ui.toolkit.EnableWindow(SearchWindow, enabled);
}

}  // namespace

std::string EditDescription(UiContext& ui, std::string_view description, std::string_view name) {
  Toolkit& toolkit = ui.toolkit;
  // The caller's text may live in the record that the result is stored into.
  std::string original(description);

  EnableOtherWindows(ui, false);
  if (!toolkit.OpenWindow(DescriptionDialog, kInitialWidth, kInitialHeight, DialogTitle(name),
                          kSystemMenu | kMinimizeButton | kSizingBorder | kWindowCentered)) {
    EnableOtherWindows(ui, true);
    return original;
  }
  // Reading the field gives back at most kTextReadLimit bytes: a longer
  // description would lose its end on OK, so it is shown cut, under a note
  // that says so, and not edited.
  const bool tooLongToEdit = original.size() > kTextReadLimit;
  CreateDialogControls(toolkit, LayOutDescriptionDialog(kInitialWidth, kInitialHeight),
                       tooLongToEdit ? ShownCut(original) : original);
  if (tooLongToEdit) toolkit.SetReadOnly(DescriptionField, true);
  toolkit.SetFocus(DescriptionField);

  std::string result = RunDialogLoop(toolkit, original, tooLongToEdit);

  // The windows behind it take input again before it goes, so that the
  // system hands the activation (and with it the focus) back to one of them.
  EnableOtherWindows(ui, true);
  toolkit.UseWindow(MainWindow);
  toolkit.CloseWindow(DescriptionDialog);
  toolkit.ActivateWindow(ui.search.open && ui.actionWindow == SearchWindow ? SearchWindow
                                                                           : MainWindow);
  return result;
}

}  // namespace quill
