#include "cli/EscapedText.h"

#include <algorithm>

namespace quill::cli {
namespace {

bool IsControl(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F;
}

bool NeedsEscapeInField(char c) {
  return IsControl(static_cast<unsigned char>(c)) || c == '\\';
}

bool NeedsEscapeInLine(char c) {
  return IsControl(static_cast<unsigned char>(c)) && c != '\t';
}

void AppendEscape(std::string& out, char c) {
  switch (c) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    case '\\':
      out += "\\\\";
      return;
    default:
      break;
  }
  constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  out += "\\x";
  out += kHex[byte >> 4];
  out += kHex[byte & 0x0F];
}

template <typename NeedsEscape>
std::string_view Escaped(std::string_view text, std::string& scratch, NeedsEscape needsEscape) {
  const auto first = std::find_if(text.begin(), text.end(), needsEscape);
  if (first == text.end()) return text;
  scratch.assign(text.begin(), first);
  for (auto it = first; it != text.end(); ++it) {
    if (needsEscape(*it)) {
      AppendEscape(scratch, *it);
    } else {
      scratch += *it;
    }
  }
  return scratch;
}

}  // namespace

std::string_view EscapedField(std::string_view text, std::string& scratch) {
  return Escaped(text, scratch, NeedsEscapeInField);
}

std::string_view EscapedLine(std::string_view text, std::string& scratch) {
  return Escaped(text, scratch, NeedsEscapeInLine);
}

}  // namespace quill::cli
