#pragma once

#include "source/PureBasicTokens.h"

namespace quill {

// The colours of highlighted PureBasic code, the same in every backend.
struct Rgb {
  unsigned char red = 0;
  unsigned char green = 0;
  unsigned char blue = 0;

  bool operator==(const Rgb&) const = default;
};

// The text colour of a token of `kind`; code outside tokens is black.
constexpr Rgb TokenColour(TokenKind kind) {
  switch (kind) {
    case TokenKind::Keyword:
      return {0x00, 0x3C, 0xB4};
    case TokenKind::Comment:
      return {0x00, 0x80, 0x00};
    case TokenKind::String:
      return {0xA3, 0x15, 0x15};
    case TokenKind::Number:
      return {0x80, 0x00, 0x80};
    case TokenKind::Constant:
      return {0x8B, 0x4A, 0x00};
    case TokenKind::Pointer:
      return {0x00, 0x6E, 0x6E};
    case TokenKind::TypeSuffix:
      return {0x60, 0x60, 0x60};
  }
  return {};
}

inline constexpr Rgb kPlainCodeColour = {0x00, 0x00, 0x00};
// The background of the found text.
inline constexpr Rgb kMarkBackground = {0xFF, 0xE0, 0x40};

}  // namespace quill
