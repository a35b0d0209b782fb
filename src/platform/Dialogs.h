#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quill {

// YesNoDefaultNo: Yes and No with No as the default button, for a question
// whose Yes destroys something, so that a hasty Enter keeps it.
enum class Buttons { Ok, YesNo, YesNoDefaultNo, YesNoCancel };
enum class Icon { Error, Question, Information };
enum class Answer { Ok, Yes, No, Cancel };

// The answer that changes the least: OK, No, or Cancel (as closing the box
// gives). Prompts that no one can answer (a script, a batch run) give it.
inline Answer LeastChangingAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
      return Answer::No;
    case Buttons::YesNoCancel:
      return Answer::Cancel;
  }
  return Answer::Cancel;
}

// The button that Enter presses while no other button has the focus.
inline Answer DefaultAnswer(Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::YesNoDefaultNo:
      return Answer::No;
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
      return Answer::Yes;
  }
  return Answer::Yes;
}

// The modal prompts that the program and the core show: message boxes and the
// open-file requester. A windowing backend implements them; tests script them.
class Dialogs {
 public:
  virtual ~Dialogs() = default;

  // Shows a modal message box owned by the foreground window and returns the
  // button pressed. Closing a Yes/No/Cancel box without a button is Cancel.
  virtual Answer MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                            Icon icon) = 0;

  // Shows the modal open-file requester. `folder` is the starting folder ("" for
  // the platform's default) and `fileName` the proposed name. `filter` is the
  // "label|pattern|label|pattern" list, the first pair preselected. Returns the
  // full paths of the chosen files in the requester's order (at most one
  // without `multiSelect`); none on Cancel.
  virtual std::vector<std::string> OpenFileRequester(std::string_view title,
                                                     std::string_view folder,
                                                     std::string_view fileName,
                                                     std::string_view filter, bool multiSelect) = 0;
  // True when the last open-file requester was closed with a choice too long
  // for what it can hand over (its result area), and so gave none.
  virtual bool LastChoiceTooLong() const { return false; }

  // Shows a modal question whose buttons carry `captions` (in that order,
  // `defaultButton` the one Enter presses) and returns the index of the one
  // pressed; kNoButton when the box was closed without one. Prompts that no
  // one can answer give kNoButton, which callers take as the choice that
  // changes the least.
  virtual int ChooseButton(std::string_view title, std::string_view text,
                           const std::vector<std::string>& captions, int defaultButton, Icon icon) {
    (void)title;
    (void)text;
    (void)captions;
    (void)defaultButton;
    (void)icon;
    return kNoButton;
  }
  static constexpr int kNoButton = -1;

  // Shows the modal save-file requester (`folder`, `fileName` and `filter` as
  // for the open-file requester) and returns the full path of the file named,
  // "" on Cancel. It does not ask about an existing file itself: the caller
  // does, in its own words.
  virtual std::string SaveFileRequester(std::string_view title, std::string_view folder,
                                        std::string_view fileName, std::string_view filter) {
    (void)title;
    (void)folder;
    (void)fileName;
    (void)filter;
    return {};
  }

  // False once no one can answer any more (the session ends): every prompt
  // then gives its least-changing answer (kNoButton, Cancel) unshown, and the
  // callers keep the work without asking.
  virtual bool CanAsk() const { return true; }
};

// Prompts for work that has no one to ask (a scan of text the program made
// itself): every box gives its least-changing answer unshown, and no file is
// chosen.
class NobodyToAsk final : public Dialogs {
 public:
  Answer MessageBox(std::string_view, std::string_view, Buttons buttons, Icon) override {
    return LeastChangingAnswer(buttons);
  }
  std::vector<std::string> OpenFileRequester(std::string_view, std::string_view, std::string_view,
                                             std::string_view, bool) override {
    return {};
  }
};

}  // namespace quill
