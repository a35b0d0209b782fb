#include "ui/qt/TextConversion.h"

#include <algorithm>
#include <array>

namespace quill {

namespace {

// Windows-1252 for the bytes 0x80 to 0x9F; the five bytes that the code page
// leaves undefined show as the C1 control characters of the same value, as
// Windows itself converts them. From 0xA0 on the code page equals Latin-1.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsContinuationByte(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// Length of the valid UTF-8 sequence that starts at `at`, 0 when the byte
// there does not start one (overlong forms, surrogates and code points above
// U+10FFFF are not valid).
std::size_t ValidSequenceLength(std::string_view bytes, std::size_t at) {
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byteAt(at);
  if (lead < 0x80) return 1;

  std::size_t length = 0;
  unsigned char secondMin = 0x80;
  unsigned char secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondMin = 0xA0;
    if (lead == 0xED) secondMax = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
  } else {
    return 0;
  }
  if (at + length > bytes.size()) return 0;
  const unsigned char second = byteAt(at + 1);
  if (second < secondMin || second > secondMax) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuationByte(byteAt(at + i))) return 0;
  }
  return length;
}

QChar Windows1252Character(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return QChar(kWindows1252High[byte - 0x80u]);
  return QChar(static_cast<char16_t>(byte));
}

}  // namespace

QString DisplayText(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  std::size_t runStart = 0;
  const auto flushValidRun = [&](std::size_t end) {
    if (end > runStart) {
      text += QString::fromUtf8(bytes.data() + runStart, static_cast<qsizetype>(end - runStart));
    }
  };
  std::size_t at = 0;
  while (at < bytes.size()) {
    const std::size_t length = ValidSequenceLength(bytes, at);
    if (length > 0) {
      at += length;
      continue;
    }
    flushValidRun(at);
    text += Windows1252Character(static_cast<unsigned char>(bytes[at]));
    ++at;
    runStart = at;
  }
  flushValidRun(at);
  return text;
}

QString WindowTitleText(std::string_view bytes) {
  QString text = DisplayText(bytes);
  text.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
  return text;
}

std::string TextFromDisplay(const QString& text) {
  QString withoutNul = text;
  withoutNul.remove(QChar(u'\0'));
  const QByteArray utf8 = withoutNul.toUtf8();
  return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

std::string_view CutAtCharacter(std::string_view bytes, std::size_t maxBytes) {
  if (bytes.size() <= maxBytes) return bytes;
  std::size_t at = 0;
  while (at < maxBytes) {
    const bool isLineBreak = bytes.substr(at, 2) == "\r\n";
    const std::size_t length =
        isLineBreak ? 2 : std::max<std::size_t>(ValidSequenceLength(bytes, at), 1);
    if (at + length > maxBytes) break;
    at += length;
  }
  return bytes.substr(0, at);
}

std::string LineBreaksForDisplay(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      result += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      result += c;
    }
  }
  return result;
}

std::string LineBreaksFromDisplay(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') {
      result += "\r\n";
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace quill
