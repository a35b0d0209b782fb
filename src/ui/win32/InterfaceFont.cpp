#include "ui/win32/InterfaceFont.h"

#include "ui/win32/Dpi.h"

namespace quill {
namespace {

// About five points: below this a caption is better cut than unreadable.
constexpr LONG kSmallestHeight = 7;

// One pixel smaller; the height is negative for a character height and
// positive for a cell height, as LOGFONT has it.
bool Shrink(LONG& height) {
  if (height < 0 && -height > kSmallestHeight) {
    ++height;
    return true;
  }
  if (height > kSmallestHeight) {
    --height;
    return true;
  }
  return false;
}

bool FitsInto(HDC dc, const CaptionRoom& caption, int glyphHeight, UINT dpi) {
  if (glyphHeight > ScaleToDpi(caption.height, dpi)) return false;
  SIZE extent{};
  if (!::GetTextExtentPoint32W(dc, caption.text.c_str(), static_cast<int>(caption.text.size()),
                               &extent)) {
    return false;
  }
  return extent.cx <= ScaleToDpi(caption.width, dpi);
}

}  // namespace

HFONT CreateFontForDpi(LOGFONTW font, UINT dpi) {
  font.lfHeight = ScaleToDpi(font.lfHeight, dpi);
  return ::CreateFontIndirectW(&font);
}

bool CaptionsFit(const LOGFONTW& font, const std::vector<CaptionRoom>& captions, UINT dpi) {
  HDC dc = ::GetDC(nullptr);
  if (dc == nullptr) return true;
  HFONT measured = CreateFontForDpi(font, dpi);
  HGDIOBJ previous = ::SelectObject(dc, measured);
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  bool fits = true;
  for (const CaptionRoom& caption : captions) {
    // The room above the letters that accents use may be cut; the letters not.
    if (!FitsInto(dc, caption, metrics.tmHeight - metrics.tmInternalLeading, dpi)) {
      fits = false;
      break;
    }
  }
  ::SelectObject(dc, previous);
  ::DeleteObject(measured);
  ::ReleaseDC(nullptr, dc);
  return fits;
}

LOGFONTW FitFontToCaptions(LOGFONTW font, const std::vector<CaptionRoom>& captions, UINT dpi) {
  while (!CaptionsFit(font, captions, dpi) && Shrink(font.lfHeight)) {
  }
  return font;
}

}  // namespace quill
