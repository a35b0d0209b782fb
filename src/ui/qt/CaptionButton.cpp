/*
 * Paints a push button's bevel and caption separately, so that the caption can use the whole area
 * inside the bevel, and makes Enter click the focused button.
 */
#include "ui/qt/CaptionButton.h"

#include <QKeyEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace quill {

QRect CaptionButton::CaptionArea(const QSize& size) {
  return QRect(QPoint(0, 0), size).adjusted(kBevel, kBevel, -kBevel, -kBevel);
}

void CaptionButton::paintEvent(QPaintEvent* /*event*/) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  const QString caption = option.text;
  // The bevel shows the focus and the default state by itself.
  option.text.clear();
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  painter.drawItemText(CaptionArea(size()), Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                       isEnabled(), caption, QPalette::ButtonText);
}

void CaptionButton::keyPressEvent(QKeyEvent* event) {
  // The keypad's Enter carries KeypadModifier, which is masked out so that it counts as plain;
  // with Ctrl, Shift or Alt held, the key goes to QPushButton instead.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    event->accept();
    click();
    return;
  }
  QPushButton::keyPressEvent(event);
}

}  // namespace quill
