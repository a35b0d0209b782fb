#include "app/HeldMessages.h"

namespace quill {

Answer HeldMessages::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                Icon icon) {
  held_.push_back({std::string(title), std::string(text), buttons, icon});
  return LeastChangingAnswer(buttons);
}

std::vector<std::string> HeldMessages::OpenFileRequester(std::string_view title,
                                                         std::string_view folder,
                                                         std::string_view fileName,
                                                         std::string_view filter,
                                                         bool multiSelect) {
  (void)title;
  (void)folder;
  (void)fileName;
  (void)filter;
  (void)multiSelect;
  return {};
}

void HeldMessages::ShowOn(Dialogs& dialogs) {
  for (const Held& message : held_) {
    dialogs.MessageBox(message.title, message.text, message.buttons, message.icon);
  }
  held_.clear();
}

}  // namespace quill
