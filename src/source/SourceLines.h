#pragma once

#include <string>

#include "library/CursorList.h"

namespace quill {

// SourceLines: the source's lines, one element per line without its line end.
using LineList = CursorList<std::string>;

}  // namespace quill
