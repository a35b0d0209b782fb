#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace quill {

// Makes `text` `size` bytes long without writing them first, lets `fill`
// write them and cuts the text to the count `fill` returns (at most `size`).
// `fill` may hand the bytes to other threads, all done before it returns:
// each then touches its own part of the fresh memory first, where zeroing
// the whole text first would fault in every page on one thread.
void FillFreshString(std::string& text, std::size_t size,
                     const std::function<std::size_t(char* bytes)>& fill);

}  // namespace quill
