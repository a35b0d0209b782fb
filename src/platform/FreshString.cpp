// Built as C++23 (src/CMakeLists.txt): resize_and_overwrite is the standard's
// way to size a string without writing its bytes, and this file the only one
// that needs it.
#include "platform/FreshString.h"

#include <algorithm>

namespace quill {

void FillFreshString(std::string& text, std::size_t size,
                     const std::function<std::size_t(char* bytes)>& fill) {
#if defined(__cpp_lib_string_resize_and_overwrite)
  text.resize_and_overwrite(
      size, [&fill](char* bytes, std::size_t room) { return std::min(fill(bytes), room); });
#else
  // Correct everywhere, only slower: the bytes are zeroed first.
  text.resize(size);
  text.resize(std::min(fill(text.data()), size));
#endif
}

}  // namespace quill
