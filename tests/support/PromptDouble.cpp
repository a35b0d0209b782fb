/*
 * Answers prompts from scripted queues and records what was asked. Each prompt first checks
 * canAsk, then records itself, then takes the front of its queue; an empty queue yields the
 * least-changing answer and, except for a plain Ok box, a report. Open and save requesters draw on
 * one queue, so their answers must be queued in the order the prompts come.
 */
#include "support/PromptDouble.h"

namespace quill::test {

Answer PromptDouble::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                Icon icon) {
  // Returns before the queue is touched, so scripted answers stay for later.
  if (!canAsk) return LeastChangingAnswer(buttons);
  messages.push_back({std::string(title), std::string(text), buttons, icon});
  // An Ok box uses up a queued answer too, so a script must count it when a question follows.
  if (!answers.empty()) {
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  if (buttons != Buttons::Ok) {
    Report("unscripted question \"" + std::string(title) + "\": " + std::string(text));
  }
  return LeastChangingAnswer(buttons);
}

std::vector<std::string> PromptDouble::OpenFileRequester(std::string_view title,
                                                         std::string_view folder,
                                                         std::string_view fileName,
                                                         std::string_view filter,
                                                         bool multiSelect) {
  if (!canAsk) return {};
  requests.push_back({std::string(title), std::string(folder), std::string(fileName),
                      std::string(filter), multiSelect});
  if (requesterAnswers.empty()) {
    Report("unscripted file requester \"" + std::string(title) + "\"");
    return {};
  }
  // Moved out first, because pop_front destroys the element.
  std::vector<std::string> chosen = std::move(requesterAnswers.front());
  requesterAnswers.pop_front();
  return chosen;
}

int PromptDouble::ChooseButton(std::string_view title, std::string_view text,
                               const std::vector<std::string>& shown, int defaultButton,
                               Icon icon) {
  if (!canAsk) return kNoButton;
  (void)defaultButton;
  messages.push_back({std::string(title), std::string(text), Buttons::Ok, icon});
  // Only captioned boxes add here, so indices differ from messages: after one MessageBox, the
  // first ChooseButton is messages[1] but captions[0].
  captions.push_back(shown);
  if (buttonAnswers.empty()) {
    Report("unscripted question \"" + std::string(title) + "\": " + std::string(text));
    return kNoButton;
  }
  // The index is passed on without a check against the captions shown.
  const int chosen = buttonAnswers.front();
  buttonAnswers.pop_front();
  return chosen;
}

std::string PromptDouble::SaveFileRequester(std::string_view title, std::string_view folder,
                                            std::string_view fileName, std::string_view filter) {
  if (!canAsk) return {};
  requests.push_back({std::string(title), std::string(folder), std::string(fileName),
                      std::string(filter), false, true});
  if (requesterAnswers.empty()) {
    Report("unscripted save requester \"" + std::string(title) + "\"");
    return {};
  }
  std::vector<std::string> chosen = std::move(requesterAnswers.front());
  requesterAnswers.pop_front();
  // An empty vector means Cancel and has no front to take; paths after the first are dropped.
  return chosen.empty() ? std::string() : chosen.front();
}

}  // namespace quill::test
