#pragma once

#include <ostream>

#include "shell/Dialogs.h"

namespace quill::cli {

// The prompts of a program without windows: a message box becomes its title,
// ": " and its text on `stream`, each CR shown as a line break. Nobody is there
// to answer, so every question gets its most cautious answer (No, Cancel) and
// every file requester is cancelled.
class StreamDialogs final : public Dialogs {
 public:
  explicit StreamDialogs(std::ostream& stream) : stream_(stream) {}

  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::string OpenFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter,
                                bool multiSelect) override;
  std::string NextSelectedFile() override;

 private:
  std::ostream& stream_;
};

}  // namespace quill::cli
