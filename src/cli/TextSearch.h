#pragma once

#include <string>
#include <string_view>

namespace quill::cli {

// Looks for a text the way a user reads it: both sides are taken as characters
// by the program's display rule, so a UTF-8 search text finds its word in a
// list written in Windows-1252 too. Ignoring case folds the Latin letters that
// Windows-1252 holds (A-Z, the accented letters and umlauts, Š, Œ, Ž, Ÿ).
class TextMatcher {
 public:
  TextMatcher(std::string_view needle, bool ignoreCase);
  bool IsFoundIn(std::string_view text) const;

 private:
  std::u32string Prepared(std::string_view text) const;

  bool ignoreCase_;
  std::u32string needle_;
};

}  // namespace quill::cli
