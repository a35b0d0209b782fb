#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace quill::test {

// The edited text as the PureBasic IDE hands it to a tool in %TEMPFILE: UTF-8
// with a byte order mark, LF line ends, comments above the procedures
// (indented above Count, without a space after ";" on the second line of
// FindArticle's) and the IDE's options block from line 16 to the last, 19.
// FindArticle has lines 6 to 8 with its comments at 4 and 5, Count 11 to 13
// with its comment at 10.
inline std::string IdeTempFile() {
  return ReadFileBytes(
      (std::filesystem::path(__FILE__).parent_path() / "data" / "ide-tempfile.pb").string());
}

// The fixture with `block` (lines ending in LF) put before its line `before`.
inline std::string IdeTempFileWith(const std::string& block, std::size_t before) {
  const std::string text = IdeTempFile();
  std::size_t at = 3;  // after the byte order mark
  for (std::size_t line = 1; line < before; ++line) at = text.find('\n', at) + 1;
  return text.substr(0, at) + block + text.substr(at);
}

}  // namespace quill::test
