#pragma once

#include <string_view>
#include <vector>

namespace quill {

// CalledNames (source/NeededProcedures.h) in one pass over the code, without
// a token list: it follows the tokenizer's own rules for strings, comments,
// numbers, constants, pointers and types as it goes, and knows a keyword by
// its length and first letter before comparing. CalledNamesByTokens is the
// plain version, the tests' reference: both give the same names, in the same
// order, for any bytes.
std::vector<std::string_view> ScanCalledNames(std::string_view code);

}  // namespace quill
