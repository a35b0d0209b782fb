#pragma once

#include <string_view>

#include "platform/PlainText.h"

namespace quill {

// A comment line: a ";" after the line's indentation (spaces and tabs).
inline bool IsCommentLine(std::string_view line) {
  return TrimLeadingBlanks(line).starts_with(';');
}

// A comment line's text as a description line: after its indentation and
// ";", without one space that follows.
inline std::string_view CommentLineText(std::string_view line) {
  std::string_view text = TrimLeadingBlanks(line).substr(1);
  if (text.starts_with(' ')) text.remove_prefix(1);
  return text;
}

}  // namespace quill
