#include "platform/Prompts.h"

#include "platform/VisibleText.h"

namespace quill {

Answer AskUser(Dialogs& dialogs, std::string_view title, std::string_view text, Buttons buttons,
               Icon icon) {
  // A name or file name in the text may hold characters that reorder or hide
  // what follows; the person must see what is asked.
  return dialogs.MessageBox(MarkInvisibleCharacters(title), MarkInvisibleCharacters(text), buttons,
                            icon);
}

void ShowError(Dialogs& dialogs, std::string_view title, std::string_view text) {
  AskUser(dialogs, title, text, Buttons::Ok, Icon::Error);
}

}  // namespace quill
