/*
 * Converts between the program's bytes and the text Qt shows. DisplayText and TextFromDisplay are
 * not exact inverses: a Windows-1252 byte comes back as UTF-8, and NUL characters are dropped. The
 * line break functions work on bytes and are separate steps for the caller to add.
 */
#include "ui/qt/TextConversion.h"

#include <algorithm>

#include "platform/TextEncoding.h"

namespace quill {

namespace {

// Length of the valid UTF-8 sequence that starts at `at`, 0 when the byte
// there does not start one.
std::size_t ValidSequenceLength(std::string_view bytes, std::size_t at) {
  char32_t ignored = 0;
  return Utf8SequenceAt(bytes, at, ignored);
}

QChar Windows1252Char(unsigned char byte) {
  // Every Windows-1252 character lies in the Basic Multilingual Plane.
  return QChar(static_cast<char16_t>(Windows1252Character(byte)));
}

}  // namespace

QString DisplayText(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  // Valid sequences are gathered into a run and converted together; runStart is the first byte not
  // yet put out. For the bytes 61 C3 A4 E4 62, the run of the first three is flushed at E4, E4 is
  // added as one Windows-1252 character, and 62 is flushed at the end.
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
    text += Windows1252Char(static_cast<unsigned char>(bytes[at]));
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
    // An invalid byte counts as one, so the loop always moves on. With "ab\r\n" and a limit of 3,
    // the line break would end at 4, so the result is "ab".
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
      // Skips the LF of a pair, so CR CR LF gives two breaks, not three.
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
    // Expects breaks of LF alone; a CR LF in the input would come out as CR CR LF.
    if (c == '\n') {
      result += "\r\n";
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace quill
