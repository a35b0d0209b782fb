#pragma once

namespace quill {

// Bits of a list mask: which of the two procedure lists (and list views) an
// operation acts on.
enum ListMask : int {
  kLibraryMask = 1,
  kSourceMask = 2,
  kBothMask = 3,
};

}  // namespace quill
