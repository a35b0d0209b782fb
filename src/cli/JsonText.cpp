#include "cli/JsonText.h"

#include <bit>

#include "platform/TextEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

namespace {

// Whether the byte stands in a JSON string as itself.
bool IsPlainJsonByte(char c) {
  return static_cast<unsigned char>(c) >= 0x20 && c != '"' && c != '\\';
}

// Where the next byte at or after `from` lies that does not stand as itself:
// sixteen bytes at a time, since a code field is some kilobytes in which
// only the line breaks and a few quotes need a second look.
std::size_t NextSpecialByte(std::string_view text, std::size_t from) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
  for (; from + 16 <= text.size(); from += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + from));
    // Below 0x20 as unsigned bytes: flip the top bit and compare signed.
    const __m128i control = _mm_cmplt_epi8(_mm_xor_si128(bytes, top), _mm_xor_si128(space, top));
    const __m128i special = _mm_or_si128(
        control, _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
    const auto mask = static_cast<unsigned>(_mm_movemask_epi8(special));
    if (mask != 0) return from + static_cast<std::size_t>(std::countr_zero(mask));
  }
#endif
  while (from < text.size() && IsPlainJsonByte(text[from])) ++from;
  return from;
}

// Appends the text escaped; with `lineBreaks`, each CR LF, CR and LF as one
// "\n".
void AppendEscaped(std::string& out, std::string_view text, bool lineBreaks) {
  for (std::size_t from = 0; from < text.size();) {
    const std::size_t special = NextSpecialByte(text, from);
    out.append(text.data() + from, special - from);
    if (special == text.size()) return;
    const char c = text[special];
    from = special + 1;
    if (lineBreaks && (c == '\r' || c == '\n')) {
      out += "\\n";
      if (c == '\r' && from < text.size() && text[from] == '\n') ++from;
      continue;
    }
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += "\\u00";
        out += kHexDigits[static_cast<unsigned char>(c) >> 4];
        out += kHexDigits[static_cast<unsigned char>(c) & 0xF];
    }
  }
}

void AppendJson(std::string& out, std::string_view bytes, bool lineBreaks) {
  out += '"';
  // Most texts are ASCII or UTF-8 already and are escaped as they stand.
  if (IsValidUtf8(bytes)) {
    AppendEscaped(out, bytes, lineBreaks);
  } else {
    AppendEscaped(out, ToDisplayUtf8(bytes), lineBreaks);
  }
  out += '"';
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
  AppendJson(out, bytes, false);
}

void AppendJsonLines(std::string& out, std::string_view bytes) {
  AppendJson(out, bytes, true);
}

void JsonObjectLine::Key(std::string_view key) {
  if (text_.size() > 1) text_ += ", ";
  AppendJsonString(text_, key);
  text_ += ": ";
}

JsonObjectLine& JsonObjectLine::Text(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonString(text_, value);
  return *this;
}

JsonObjectLine& JsonObjectLine::Lines(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonLines(text_, value);
  return *this;
}

JsonObjectLine& JsonObjectLine::Number(std::string_view key, std::int64_t value) {
  Key(key);
  text_ += std::to_string(value);
  return *this;
}

JsonObjectLine& JsonObjectLine::Flag(std::string_view key, bool value) {
  Key(key);
  text_ += value ? "true" : "false";
  return *this;
}

std::string JsonArrayOfLines(const std::vector<std::string>& items, std::size_t indent) {
  if (items.empty()) return "[]";
  std::string text = "[\n";
  for (std::size_t i = 0; i < items.size(); ++i) {
    text.append(indent, ' ');
    text += items[i];
    text += i + 1 < items.size() ? ",\n" : "\n";
  }
  text.append(indent - 2, ' ');
  text += ']';
  return text;
}

}  // namespace quill::cli
