#include "ui/qt/QtShortcuts.h"

#include <QApplication>
#include <QShortcut>
#include <QVariant>

namespace quill {

void AddShortcuts(ToolkitWindow& window, EventQueue& events) {
  auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), &window);
  find->setContext(Qt::WindowShortcut);
  QObject::connect(find, &QShortcut::activated, &window, [&window, &events] {
    // A disabled window takes no input; Qt would still deliver the shortcut
    // to a window that Qt itself still counts as enabled.
    if (!window.isEnabled()) return;
    const QWidget* focused = QApplication::focusWidget();
    const QVariant control = focused != nullptr ? focused->property("quillControl") : QVariant();
    events.PostShortcut(window.Number(), control.isValid() ? control.toInt() : -1, Shortcut::Find);
  });
}

}  // namespace quill
