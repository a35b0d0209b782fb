#pragma once

#include <QFont>
#include <vector>

#include "ui/FixedCaptions.h"

class QStyle;

namespace quill {

// The room a bordered label leaves between its border and its caption, on
// either side: Qt's own indent (half an "x" of the font) would push the
// caption of "Prozeduren aus Dateien importieren" into the right border.
inline constexpr int kBorderedLabelIndent = 1;

// True when `caption` shows whole in its control in `font`, drawn by this
// backend's widgets in `style`: its advance within the room across, its inked
// height within the room from top to bottom.
bool CaptionFits(const FixedCaption& caption, const QFont& font, const QStyle& style);

// The desktop's font at the largest size, not above its own, at which every
// caption fits; the smallest size tried when none does.
QFont ChooseInterfaceFont(const QFont& desktop, const std::vector<FixedCaption>& captions,
                          const QStyle& style);

}  // namespace quill
