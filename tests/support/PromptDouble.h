#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Dialogs.h"

namespace quill::test {

// A prompt as it was shown.
struct ShownMessage {
  std::string title;
  std::string text;
  Buttons buttons = Buttons::Ok;
  Icon icon = Icon::Error;
};

// The one stand-in for the person that tests, benchmarks and fuzzers share.
// It records every message box and requester, answers them from queues, and
// answers an error box with OK when nothing is queued. A question or requester
// without a queued answer gets the least-changing answer (Cancel for a
// requester) and is handed to `unscripted`, which a test turns into a failure
// and a fuzzer into a finding; a benchmark leaves it empty.
class PromptDouble : public Dialogs {
 public:
  using UnscriptedHandler = void (*)(const std::string& what);

  explicit PromptDouble(UnscriptedHandler unscripted = nullptr) : unscripted_(unscripted) {}

  Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                    Icon icon) override;
  std::vector<std::string> OpenFileRequester(std::string_view title, std::string_view folder,
                                             std::string_view fileName, std::string_view filter,
                                             bool multiSelect) override;
  // Recorded as a message whose buttons are Ok, and answered from
  // `buttonAnswers`.
  int ChooseButton(std::string_view title, std::string_view text,
                   const std::vector<std::string>& captions, int defaultButton, Icon icon) override;
  // Recorded as a request, answered from `requesterAnswers` (its first path).
  std::string SaveFileRequester(std::string_view title, std::string_view folder,
                                std::string_view fileName, std::string_view filter) override;

  // As a toolkit once the session ends: every prompt gives its
  // least-changing answer, unshown and unrecorded.
  bool CanAsk() const override { return canAsk; }
  bool canAsk = true;

  struct Request {
    std::string title, folder, fileName, filter;
    bool multiSelect = false;
    bool save = false;
  };

  std::vector<ShownMessage> messages;
  std::vector<Request> requests;
  std::deque<Answer> answers;
  // Each captioned box's answer: the button's index, or kNoButton.
  std::deque<int> buttonAnswers;
  // The captions of each captioned box, in order.
  std::vector<std::vector<std::string>> captions;
  // Each requester answer: the chosen paths; an empty vector is Cancel.
  std::deque<std::vector<std::string>> requesterAnswers;

 private:
  void Report(const std::string& what) const {
    if (unscripted_ != nullptr) unscripted_(what);
  }

  UnscriptedHandler unscripted_;
};

}  // namespace quill::test
