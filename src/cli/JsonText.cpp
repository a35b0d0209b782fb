#include "cli/JsonText.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <utility>

#include "platform/TextEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quill::cli {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

}  // namespace

namespace {

// The output of a string: a std::string grown as the escaping asks for room,
// cut back to what was written at the end.
class StringRoom {
 public:
  explicit StringRoom(std::string& out) : out_(out), used_(out.size()) {}
  StringRoom(const StringRoom&) = delete;
  StringRoom& operator=(const StringRoom&) = delete;
  ~StringRoom() { out_.resize(used_); }

  char* Room(std::size_t size) {
    if (out_.size() - used_ < size) {
      if (out_.capacity() < used_ + size) out_.reserve(std::max(used_ + size, 2 * out_.capacity()));
      out_.resize(used_ + size);
    }
    return out_.data() + used_;
  }
  void Used(char* end) { used_ = static_cast<std::size_t>(end - out_.data()); }

 private:
  std::string& out_;
  std::size_t used_;
};

// Input bytes escaped between two asks for room; each makes at most six.
constexpr std::size_t kEscapeStep = 4096;
constexpr std::size_t kMostPerByte = 6;

char* Put(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Writes the byte at `at` of `text`, one that does not stand as itself, and
// returns past what it took: an escape, a line break (with `lineBreaks`,
// each CR LF, CR and LF as one "\n"), or a byte of 0x80 and above by the
// display rule (a valid UTF-8 sequence as itself, any other byte as its
// Windows-1252 character in UTF-8).
std::size_t PutSpecial(char*& out, std::string_view text, std::size_t at, bool lineBreaks) {
  const char c = text[at];
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80) {
    char32_t character = 0;
    const std::size_t length = Utf8SequenceAt(text, at, character);
    if (length > 0) {
      out = Put(out, text.substr(at, length));
      return at + length;
    }
    std::string utf8;
    AppendUtf8(utf8, Windows1252Character(byte));
    out = Put(out, utf8);
    return at + 1;
  }
  if (lineBreaks && (c == '\r' || c == '\n')) {
    out = Put(out, "\\n");
    return c == '\r' && at + 1 < text.size() && text[at + 1] == '\n' ? at + 2 : at + 1;
  }
  switch (c) {
    case '"':
      out = Put(out, "\\\"");
      break;
    case '\\':
      out = Put(out, "\\\\");
      break;
    case '\n':
      out = Put(out, "\\n");
      break;
    case '\r':
      out = Put(out, "\\r");
      break;
    case '\t':
      out = Put(out, "\\t");
      break;
    default:
      if (byte < 0x20) {
        const char escape[] = {'\\', 'u', '0', '0', kHexDigits[byte >> 4], kHexDigits[byte & 0xF]};
        out = Put(out, std::string_view(escape, sizeof escape));
      } else {
        *out++ = c;
      }
  }
  return at + 1;
}

// Escapes `text` into `room`'s memory in one pass: sixteen bytes at a time
// are stored as they stand, and only where one of them needs a second look
// (a quote, a backslash, a control byte such as a code's CR every line or
// so, a byte of 0x80 and above) the pass stops at it, writes it and goes on
// from the byte after it, within the same room.
template <typename Room>
void EscapeInto(Room& room, std::string_view text, bool lineBreaks) {
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t stepEnd = at + std::min(kEscapeStep, text.size() - at);
    // A whole block stored past the last byte of the step stays within the
    // room: each byte of it was given six.
    char* out = room.Room((stepEnd - at) * kMostPerByte + 16);
    while (at < stepEnd) {
#if defined(__SSE2__)
      const __m128i quote = _mm_set1_epi8('"');
      const __m128i backslash = _mm_set1_epi8('\\');
      const __m128i space = _mm_set1_epi8(0x20);
      const __m128i top = _mm_set1_epi8(static_cast<char>(0x80));
      unsigned mask = 0;
      while (stepEnd - at >= 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
        // Below 0x20 or from 0x80 on, as signed bytes with the top bit
        // flipped: below 0x20 ^ 0x80 signed is below -96; 0x80 and above
        // are the negative bytes as they stand.
        const __m128i control =
            _mm_cmplt_epi8(_mm_xor_si128(bytes, top), _mm_xor_si128(space, top));
        const __m128i special = _mm_or_si128(
            _mm_or_si128(control, _mm_cmplt_epi8(bytes, _mm_setzero_si128())),
            _mm_or_si128(_mm_cmpeq_epi8(bytes, quote), _mm_cmpeq_epi8(bytes, backslash)));
        mask = static_cast<unsigned>(_mm_movemask_epi8(special));
        if (mask != 0) break;
        at += 16;
        out += 16;
      }
      if (mask != 0) {
        const auto plain = static_cast<std::size_t>(std::countr_zero(mask));
        at += plain;
        out += plain;
        // A code's line break, the special byte of nearly every stop, at once.
        if (lineBreaks && (text[at] == '\r' || text[at] == '\n')) {
          out[0] = '\\';
          out[1] = 'n';
          out += 2;
          const bool pair = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
          at += pair ? 2u : 1u;
          continue;
        }
        at = PutSpecial(out, text, at, lineBreaks);
        continue;
      }
#endif
      if (at >= stepEnd) break;
      at = PutSpecial(out, text, at, lineBreaks);
    }
    room.Used(out);
  }
}

template <typename Room>
void PutJson(Room& room, std::string_view bytes, bool lineBreaks) {
  char* open = room.Room(1);
  *open = '"';
  room.Used(open + 1);
  EscapeInto(room, bytes, lineBreaks);
  char* close = room.Room(1);
  *close = '"';
  room.Used(close + 1);
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view bytes) {
  StringRoom room(out);
  PutJson(room, bytes, false);
}

void AppendJsonLines(std::string& out, std::string_view bytes) {
  StringRoom room(out);
  PutJson(room, bytes, true);
}

char* JsonBuffer::Room(std::size_t size) {
  if (capacity_ - used_ < size) {
    const std::size_t capacity = std::max(used_ + size, 2 * capacity_);
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (used_ > 0) std::memcpy(bytes.get(), bytes_.get(), used_);
    bytes_ = std::move(bytes);
    capacity_ = capacity;
  }
  return bytes_.get() + used_;
}

JsonBuffer& JsonBuffer::Raw(std::string_view bytes) {
  Used(Put(Room(bytes.size()), bytes));
  return *this;
}

JsonBuffer& JsonBuffer::String(std::string_view bytes) {
  PutJson(*this, bytes, false);
  return *this;
}

JsonBuffer& JsonBuffer::Lines(std::string_view bytes) {
  PutJson(*this, bytes, true);
  return *this;
}

JsonBuffer& JsonBuffer::Number(std::int64_t value) {
  char* out = Room(24);
  Used(std::to_chars(out, out + 24, value).ptr);
  return *this;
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
