#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>

#include "ui/qt/PromptResponder.h"
#include "ui/qt/QtToolkit.h"
#include "ui/qt/TextConversion.h"

namespace quill {

namespace {

// Where a menu opens: at the mouse pointer when it is over the focused
// control (a right-click), otherwise over that control (the menu key).
QPoint MenuPlace() {
  const QPoint pointer = QCursor::pos();
  const QWidget* focused = QApplication::focusWidget();
  if (focused == nullptr) return pointer;
  const QRect area(focused->mapToGlobal(QPoint(0, 0)), focused->size());
  return area.contains(pointer) ? pointer : area.center();
}

}  // namespace

QAction* PromptResponder::RunMenu(QMenu& menu, const QPoint& at) {
  return menu.exec(at);
}

int QtToolkit::PopupMenu(const std::vector<MenuItem>& items) {
  QMenu menu(ForegroundWindow());
  for (const MenuItem& item : items) {
    // "&" marks the access key, as it does on Windows.
    QAction* action = menu.addAction(DisplayText(item.text));
    action->setData(item.command);
    action->setEnabled(item.enabled);
    action->setCheckable(item.checkable);
    action->setChecked(item.checked);
  }
  const QAction* chosen = prompts_->RunMenu(menu, MenuPlace());
  if (chosen == nullptr || !chosen->isEnabled()) return -1;
  return chosen->data().toInt();
}

}  // namespace quill
