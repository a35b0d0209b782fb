#include "cli/JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/TextEncoding.h"

namespace quill::cli {
namespace {

// The JSON string the rule asks for, made the plain way: the whole text to
// characters by the display rule first, then escaped a byte at a time.
std::string PlainJson(std::string_view bytes, bool lineBreaks) {
  const std::string text = ToDisplayUtf8(bytes);
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (lineBreaks && (c == '\r' || c == '\n')) {
      out += "\\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      continue;
    }
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"') {
      out += "\\\"";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20) {
      out += "\\u00";
      out += "0123456789abcdef"[byte >> 4];
      out += "0123456789abcdef"[byte & 0xF];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Every byte that needs a second look, at every place in and across the
// sixteen-byte blocks and across the escaper's steps of 4096 bytes: line
// breaks of each kind, escapes, UTF-8 of two to four bytes, and bytes that
// are no UTF-8 (a lone Windows-1252 byte, a cut sequence, a surrogate, an
// overlong form).
TEST(JsonTextTest, EveryTextIsEscapedAsThePlainRuleEscapesIt) {
  const std::vector<std::string_view> pieces = {
      "\r",   "\r\n", "\n",   "\n\r",     "\r\r",         "\"",           "\\",
      "\t",   "\x01", "\x1F", "\x7F",     "\xC3\xA4",     "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
      "\xE4", "\x80", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF",     "\x81"};
  std::vector<std::size_t> offsets;
  for (std::size_t at = 0; at <= 33; ++at) offsets.push_back(at);
  for (std::size_t at = 4088; at <= 4098; ++at) offsets.push_back(at);
  for (const std::string_view piece : pieces) {
    for (const std::size_t offset : offsets) {
      const std::string text = std::string(offset, 'a') + std::string(piece) + "bc" +
                               std::string(piece) + std::string(20, 'd');
      for (const bool lineBreaks : {false, true}) {
        std::string appended = "[";
        if (lineBreaks) {
          AppendJsonLines(appended, text);
        } else {
          AppendJsonString(appended, text);
        }
        JsonBuffer buffer;
        buffer.Raw("[");
        if (lineBreaks) {
          buffer.Lines(text);
        } else {
          buffer.String(text);
        }
        const std::string expected = "[" + PlainJson(text, lineBreaks);
        EXPECT_EQ(appended, expected) << "offset " << offset << ", lines " << lineBreaks;
        EXPECT_EQ(buffer.View(), expected) << "offset " << offset << ", lines " << lineBreaks;
      }
    }
  }
}

}  // namespace
}  // namespace quill::cli
