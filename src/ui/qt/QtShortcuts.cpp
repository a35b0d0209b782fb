#include "ui/qt/QtShortcuts.h"

#include <QApplication>
#include <QShortcut>
#include <QVariant>

namespace quill {

namespace {

void AddShortcut(ToolkitWindow& window, EventQueue& events, const QKeySequence& keys,
                 Shortcut shortcut) {
  auto* key = new QShortcut(keys, &window);
  key->setContext(Qt::WindowShortcut);
  QObject::connect(key, &QShortcut::activated, &window, [&window, &events, shortcut] {
    // A disabled window takes no input; Qt would still deliver the shortcut
    // to a window that Qt itself still counts as enabled.
    if (!window.isEnabled()) return;
    const QWidget* focused = QApplication::focusWidget();
    const QVariant control = focused != nullptr ? focused->property("quillControl") : QVariant();
    events.PostShortcut(window.Number(), control.isValid() ? control.toInt() : -1, shortcut);
  });
}

}  // namespace

void AddShortcuts(ToolkitWindow& window, EventQueue& events) {
  AddShortcut(window, events, QKeySequence(Qt::CTRL | Qt::Key_F), Shortcut::Find);
  AddShortcut(window, events, QKeySequence(Qt::Key_Escape), Shortcut::Escape);
}

}  // namespace quill
