/*
 * Draws an etched box whose top edge runs through the middle of the caption's line. CaptionArea
 * measures the caption, and paintEvent derives both the line's height and the gap in it from that
 * one rectangle.
 */
#include "ui/qt/FrameBox.h"

#include <QPainter>
#include <QStyle>

namespace quill {

FrameBox::FrameBox(QString caption) : caption_(std::move(caption)) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void FrameBox::SetCaption(QString caption) {
  caption_ = std::move(caption);
  update();
}

QRect FrameBox::CaptionArea(const QString& caption, const QFont& font, int frameWidth) {
  const QFontMetrics metrics(font);
  // A frame 100 wide leaves 100 - 2 * (8 + 2) = 80 pixels; one narrower than 20 gives a negative
  // room, which is raised to 0.
  const int room = frameWidth - 2 * (kCaptionIndent + kCaptionPadding);
  const int width = std::min(metrics.horizontalAdvance(caption), std::max(room, 0));
  return {kCaptionIndent + kCaptionPadding, 0, width, metrics.height()};
}

void FrameBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect caption = CaptionArea(caption_, font(), width());
  // The etched line: a dark line with a light one below and right of it.
  const int top = caption.height() / 2;
  // The one-pixel pen draws at x = 0 and x = width() - 2, so the copy shifted by 1 still ends on
  // the widget's last column.
  const QRect box(0, top, width() - 2, height() - top - 2);
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawRect(box);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawRect(box.translated(1, 1));
  painter.setPen(palette().color(QPalette::Mid));
  painter.drawLine(box.topLeft(), box.topRight());
  painter.drawLine(box.topLeft(), box.bottomLeft());

  if (caption_.isEmpty()) return;
  // Painted after the lines, to break the top edge behind the caption.
  painter.fillRect(caption.adjusted(-kCaptionPadding, 0, kCaptionPadding, 0),
                   palette().color(QPalette::Window));
  style()->drawItemText(&painter, caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextHideMnemonic,
                        palette(), isEnabled(), caption_, QPalette::WindowText);
}

}  // namespace quill
