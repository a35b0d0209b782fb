#pragma once

#include <string_view>

#include "platform/Dialogs.h"
#include "platform/FileSystem.h"

namespace quill {

// What an operation below the session may touch of the outside world: the
// files, the person in front of the screen, and the folder that relative
// paths name (ending in the folder separator). It refers to pieces that the
// caller owns and outlives no call.
struct Environment {
  FileSystem& files;
  Dialogs& dialogs;
  std::string_view programDir;
};

}  // namespace quill
