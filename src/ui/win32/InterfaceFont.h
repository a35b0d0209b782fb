#pragma once

#include <string>
#include <vector>

#include "ui/win32/WindowsApi.h"

namespace quill {

// A fixed caption (of a frame, label, button or column title) and the room
// that its control leaves for the text, in layout pixels.
struct CaptionRoom {
  std::wstring text;
  int width = 0;
  int height = 0;
};

// The interface font is the system's message font, at the largest size not
// above the system's at which every caption fits its room. `font` has its
// height in layout pixels; the result is `font` with the height that fits,
// measured at `dpi` with the text-measuring call that the controls draw with.
// A caption that fits at no size stops the shrinking at a still legible one.
LOGFONTW FitFontToCaptions(LOGFONTW font, const std::vector<CaptionRoom>& captions, UINT dpi);

// True when every caption fits its room in `font` (height in layout pixels)
// at `dpi`.
bool CaptionsFit(const LOGFONTW& font, const std::vector<CaptionRoom>& captions, UINT dpi);

// `font`, whose height is in layout pixels, for a screen of `dpi`.
HFONT CreateFontForDpi(LOGFONTW font, UINT dpi);

}  // namespace quill
