#pragma once

#include "platform/Dialogs.h"

namespace quill {

// The prompts of a program without windows of its own: each message box is
// the system's, owned by no window and modal for the whole task. It has no
// file requester.
class SystemDialogs : public Dialogs {
 public:
  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override;
};

}  // namespace quill
