#pragma once

#include <string_view>

#include "platform/Dialogs.h"

namespace quill {

// Shows a modal message box and returns the button pressed.
Answer AskUser(Dialogs& dialogs, std::string_view title, std::string_view text, Buttons buttons,
               Icon icon);

// An error message: OK button, error icon.
void ShowError(Dialogs& dialogs, std::string_view title, std::string_view text);

}  // namespace quill
