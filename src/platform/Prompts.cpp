#include "platform/Prompts.h"

namespace quill {

Answer AskUser(Dialogs& dialogs, std::string_view title, std::string_view text, Buttons buttons,
               Icon icon) {
  return dialogs.MessageBox(title, text, buttons, icon);
}

void ShowError(Dialogs& dialogs, std::string_view title, std::string_view text) {
  AskUser(dialogs, title, text, Buttons::Ok, Icon::Error);
}

}  // namespace quill
