/*
 * Routes message boxes through the session's Dialogs object, which supplies the answer; ShowError
 * ignores it.
 */
#include "shell/Prompts.h"

namespace quill {

Answer AskUser(Session& session, std::string_view title, std::string_view text, Buttons buttons,
               Icon icon) {
  return session.dialogs.MessageBox(title, text, buttons, icon);
}

void ShowError(Session& session, std::string_view title, std::string_view text) {
  AskUser(session, title, text, Buttons::Ok, Icon::Error);
}

}  // namespace quill
