#include "ui/qt/InterfaceFont.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QFontMetrics>
#include <QString>
#include <QStyle>

#include "ui/qt/CaptionButton.h"
#include "ui/qt/FrameBox.h"
#include "ui/qt/TextConversion.h"

namespace quill {

namespace {

// The layout puts the first control inside a frame this far below the
// frame's top; the caption's line has to fit above it.
constexpr int kFrameCaptionRoom = 15;
// A bordered label's sunken panel is one pixel wide.
constexpr int kLabelBorder = 1;

constexpr double kSmallestPointSize = 6.0;
constexpr double kPointStep = 0.5;

QSize Room(const FixedCaption& caption, const QStyle& style) {
  using Kind = FixedCaption::Kind;
  switch (caption.kind) {
    case Kind::Frame:
      return {caption.width - 2 * (FrameBox::kCaptionIndent + FrameBox::kCaptionPadding),
              kFrameCaptionRoom};
    case Kind::Label:
      return {caption.width, caption.height};
    case Kind::BorderedLabel:
      return {caption.width - 2 * kLabelBorder, caption.height - 2 * kLabelBorder};
    case Kind::Button:
      return CaptionButton::CaptionArea({caption.width, caption.height}).size();
    case Kind::ColumnTitle:
      // The list sizes its title row to the font.
      return {caption.width - 2 * style.pixelMetric(QStyle::PM_HeaderMargin),
              std::numeric_limits<int>::max()};
  }
  return {};
}

// What a bordered label keeps free inside its border: its indent before the
// text and as much after it, so that the caption ends clear of the border.
int IndentRoom(const FixedCaption& caption) {
  return caption.kind == FixedCaption::Kind::BorderedLabel ? 2 * kBorderedLabelIndent : 0;
}

}  // namespace

bool CaptionFits(const FixedCaption& caption, const QFont& font, const QStyle& style) {
  const QFontMetrics metrics(font);
  const QString text = DisplayText(caption.text);
  QSize room = Room(caption, style);
  room.rwidth() -= IndentRoom(caption);
  return metrics.horizontalAdvance(text) <= room.width() &&
         metrics.tightBoundingRect(text).height() <= room.height();
}

QFont ChooseInterfaceFont(const QFont& desktop, const std::vector<FixedCaption>& captions,
                          const QStyle& style) {
  QFont font = desktop;
  const bool inPixels = desktop.pointSizeF() <= 0;
  const double largest = inPixels ? desktop.pixelSize() : desktop.pointSizeF();
  const double smallest = inPixels ? kSmallestPointSize * 4 / 3 : kSmallestPointSize;
  const double step = inPixels ? 1 : kPointStep;
  // Counted in whole steps, so that no rounding of the sizes adds or loses one.
  const int steps =
      largest > smallest ? static_cast<int>(std::ceil((largest - smallest) / step)) : 0;
  for (int taken = 0; taken < steps; ++taken) {
    const double size = largest - taken * step;
    if (inPixels) {
      font.setPixelSize(static_cast<int>(size));
    } else {
      font.setPointSizeF(size);
    }
    const bool allFit = std::all_of(captions.begin(), captions.end(), [&](const auto& caption) {
      return CaptionFits(caption, font, style);
    });
    if (allFit) return font;
  }
  if (inPixels) {
    font.setPixelSize(static_cast<int>(smallest));
  } else {
    font.setPointSizeF(smallest);
  }
  return font;
}

}  // namespace quill
