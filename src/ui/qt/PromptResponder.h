#pragma once

class QAction;
class QFileDialog;
class QMenu;
class QMessageBox;
class QPoint;

namespace quill {

// Runs the modal prompts that the backend has prepared. The real program runs
// them with Qt's own modal loops; tests answer them in place, so that no test
// waits on a modal dialog.
class PromptResponder {
 public:
  virtual ~PromptResponder() = default;
  // Afterwards the box's clickedButton() is the answer; none when the box was
  // closed without a button.
  virtual void RunMessageBox(QMessageBox& box) = 0;
  // True when the user accepted; the choice is then the dialog's
  // selectedFiles().
  virtual bool RunFileDialog(QFileDialog& dialog) = 0;
  // The item the user chose from the popup menu shown at `at` (screen
  // pixels); nullptr when the menu was dismissed. By default Qt's own loop.
  virtual QAction* RunMenu(QMenu& menu, const QPoint& at);
};

// The real thing: exec() on each prompt.
PromptResponder& ModalPrompts();

}  // namespace quill
