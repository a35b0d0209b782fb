#pragma once

#include <QPixmap>

#include "platform/Dialogs.h"

namespace quill {

// A message box's icon drawn for the screen's pixels: a disc with a white
// "?", "i" or "!" in it, `size` device-independent pixels across at
// `devicePixelRatio`. The style's own icons are 32-pixel pictures that come
// out blurred when scaled up at 2x.
QPixmap PromptIcon(Icon icon, int size, qreal devicePixelRatio);

}  // namespace quill
