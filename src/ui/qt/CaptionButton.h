#pragma once

#include <QPushButton>

namespace quill {

// A push button whose caption may use all of the button but its bevel. The
// layout gives some buttons room for little more than their caption (">>" in
// 20 x 16 pixels), where the style's own margins would cut the glyphs.
class CaptionButton : public QPushButton {
  Q_OBJECT

 public:
  CaptionButton() = default;

  // The room the caption has in a button of `size`.
  static QRect CaptionArea(const QSize& size);
  // The caption may reach into the bevel's shading, not its outline.
  static constexpr int kBevel = 1;

 protected:
  void paintEvent(QPaintEvent* event) override;
  // Enter presses the focused button, as Space does (and as in a dialog box).
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quill
