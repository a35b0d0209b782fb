#include "ui/TextForWidget.h"

namespace quill {
namespace {

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

}  // namespace

std::string TextForWidget(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  std::size_t keep = limit > kCutMark.size() ? limit - kCutMark.size() : 0;
  // A UTF-8 sequence is at most four bytes: step back over its continuation
  // bytes and its lead byte, so that no half character shows.
  for (int back = 0; back < 4 && keep > 0 && IsContinuationByte(text[keep]); ++back) --keep;
  if (keep > 0 && text[keep - 1] == '\r' && text[keep] == '\n') --keep;
  std::string shown(text.substr(0, keep));
  shown += kCutMark;
  return shown;
}

}  // namespace quill
