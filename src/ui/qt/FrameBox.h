#pragma once

#include <QWidget>

namespace quill {

// A frame as a classic dialog draws one: a thin etched rectangle with its
// caption set into the top edge, the line passing through the middle of the
// caption's line. The caption's line stands at the very top of the widget, so
// the controls that a layout places one caption line below the frame's top
// stay clear of it. It takes no input; the controls over it get the clicks.
class FrameBox : public QWidget {
  Q_OBJECT

 public:
  explicit FrameBox(QString caption);

  QString Caption() const { return caption_; }
  void SetCaption(QString caption);

  // Where the caption is drawn, in the frame's coordinates, for `font`.
  static QRect CaptionArea(const QString& caption, const QFont& font, int frameWidth);
  // How far in from the left and right edges the caption may reach.
  static constexpr int kCaptionIndent = 8;
  static constexpr int kCaptionPadding = 2;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString caption_;
};

}  // namespace quill
