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

// The text colour of a token of `kind` on a light background; code outside
// tokens is black.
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

// The same hues for a view whose background is dark (a dark palette), each
// as far from the background as its light twin is from white (WCAG's
// contrast, up to 7:1), on the mark too.
constexpr Rgb DarkTokenColour(TokenKind kind) {
  switch (kind) {
    case TokenKind::Keyword:
      return {0xA3, 0xBE, 0xF5};
    case TokenKind::Comment:
      return {0x16, 0xCA, 0x16};
    case TokenKind::String:
      return {0xF5, 0xAE, 0xAE};
    case TokenKind::Number:
      return {0xF5, 0xA3, 0xF5};
    case TokenKind::Constant:
      return {0xEE, 0xAF, 0x68};
    case TokenKind::Pointer:
      return {0x17, 0xCF, 0xCF};
    case TokenKind::TypeSuffix:
      return {0xBA, 0xBA, 0xBA};
  }
  return {};
}

inline constexpr Rgb kDarkPlainCodeColour = {0xE0, 0xE0, 0xE0};
inline constexpr Rgb kDarkMarkBackground = {0x5A, 0x48, 0x00};

// True for a background on which the dark set reads better: darker than
// middle grey as the eye weighs red, green and blue.
constexpr bool IsDarkBackground(Rgb background) {
  return 299 * background.red + 587 * background.green + 114 * background.blue < 128000;
}

// The colours for a background: the light set or the dark one.
struct CodeColours {
  bool dark = false;
  constexpr Rgb Token(TokenKind kind) const {
    return dark ? DarkTokenColour(kind) : TokenColour(kind);
  }
  constexpr Rgb Plain() const { return dark ? kDarkPlainCodeColour : kPlainCodeColour; }
  constexpr Rgb Mark() const { return dark ? kDarkMarkBackground : kMarkBackground; }
};

constexpr CodeColours CodeColoursFor(Rgb background) {
  return {IsDarkBackground(background)};
}

}  // namespace quill
