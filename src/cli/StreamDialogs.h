#pragma once

#include <ostream>
#include <string>

#include "platform/Dialogs.h"

namespace quill::cli {

// The prompts of a program without windows: a message box becomes its title,
// ": " and its text on `stream`, each CR shown as a line break. Nobody is there
// to answer, so every question gets its most cautious answer (No, Cancel) and
// every file requester is cancelled.
class StreamDialogs final : public Dialogs {
 public:
  explicit StreamDialogs(std::ostream& stream) : stream_(stream) {}

  // Every message until the next call starts with `context` and ": " (the
  // file a batch is working on, so that a message names it); "" for none.
  void SetContext(std::string_view context) { context_ = context; }

  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override;

 private:
  std::ostream& stream_;
  std::string context_;
};

}  // namespace quill::cli
