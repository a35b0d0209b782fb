#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"

namespace quill {

// Stands in for the prompts while a step runs beside another one, so that
// what it says reaches the person afterwards, in the order it was said,
// after what the step before it said. Only for steps that say and never ask:
// each message box is answered with the answer that changes the least (OK
// for a message), as if shown; a requester chooses nothing.
class HeldMessages : public Dialogs {
 public:
  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override;

  // Shows the held messages on `dialogs`, in their order, and forgets them.
  void ShowOn(Dialogs& dialogs);
  bool IsEmpty() const { return held_.empty(); }

 private:
  struct Held {
    std::string title;
    std::string text;
    Buttons buttons;
    Icon icon;
  };
  std::vector<Held> held_;
};

}  // namespace quill
