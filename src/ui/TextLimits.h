#pragma once

#include <cstddef>

namespace quill {

// The most a text field gives back when it is read.
inline constexpr std::size_t kTextReadLimit = 31999;

}  // namespace quill
