#pragma once

#include <cstddef>

#include "app/Session.h"
#include "ui/Toolkit.h"

namespace quill {

// What every operation of the user interface works on: the run's state and
// the windowing layer it shows it through.
struct UiContext {
  Session& session;
  Toolkit& toolkit;
};

// The most a text field gives back when it is read.
inline constexpr std::size_t kTextReadLimit = 31999;

}  // namespace quill
