/*
 * Paints a message box icon straight at the screen's pixel size: a coloured disc first, then a
 * bold white glyph centred on it.
 */
#include "ui/qt/PromptIcons.h"

#include <QFont>
#include <QPainter>

namespace quill {

namespace {

QColor DiscColour(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return QColor(0xc0, 0x1c, 0x28);
    case Icon::Question:
    case Icon::Information:
      return QColor(0x1c, 0x5f, 0xb4);
  }
  // Reached only by a value outside the enumerators, which gets a grey disc and, from Glyph, no
  // sign.
  return Qt::darkGray;
}

QString Glyph(Icon icon) {
  switch (icon) {
    case Icon::Error:
      return QStringLiteral("!");
    case Icon::Question:
      return QStringLiteral("?");
    case Icon::Information:
      return QStringLiteral("i");
  }
  return {};
}

}  // namespace

QPixmap PromptIcon(Icon icon, int size, qreal devicePixelRatio) {
  // Size 32 at a ratio of 1.5 gives 48 pixels, hence a margin of 3, a disc 42 across and a
  // 29-pixel font.
  const int pixels = qRound(size * devicePixelRatio);
  QPixmap pixmap(pixels, pixels);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(DiscColour(icon));
  const qreal margin = pixels / 16.0;
  const QRectF disc(margin, margin, pixels - 2 * margin, pixels - 2 * margin);
  painter.drawEllipse(disc);
  QFont font = painter.font();
  font.setBold(true);
  font.setPixelSize(qRound(pixels * 0.6));
  painter.setFont(font);
  painter.setPen(Qt::white);
  painter.drawText(disc, Qt::AlignCenter, Glyph(icon));
  painter.end();
  // Set after painting, so the drawing above counts in raw pixels while the result is laid out at
  // `size`.
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

}  // namespace quill
