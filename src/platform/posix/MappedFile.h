#pragma once

#include <cstdint>
#include <memory>

#include "platform/MappedBytes.h"

namespace quill {

// Maps the first `size` bytes of the open file `fd` read-only, its pages
// entered at once; null when the system will not map it (the caller then
// reads it). `fd` may be closed afterwards.
std::shared_ptr<const MappedBytes> MapFileReadOnly(int fd, std::uint64_t size);

}  // namespace quill
