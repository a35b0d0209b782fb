#pragma once

#include <string>
#include <string_view>

#include "shell/Session.h"

namespace quill {

// Shows a modal message box and returns the button pressed.
Answer AskUser(Session& session, std::string_view title, std::string_view text, Buttons buttons,
               Icon icon);

// An error message: OK button, error icon.
void ShowError(Session& session, std::string_view title, std::string_view text);

}  // namespace quill
