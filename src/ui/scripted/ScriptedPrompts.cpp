// Message boxes and open-file requesters of the scripted backend: recorded,
// and answered from the queues the test filled beforehand.

#include "ui/scripted/ScriptedToolkit.h"

namespace quill {

namespace {

// Tells whether a scripted answer matches a button the box really has. For Yes/No/Cancel it is
// enough to rule out OK; the default button makes no difference to what is offered.
bool IsAnswerOffered(Answer answer, Buttons buttons) {
  switch (buttons) {
    case Buttons::Ok:
      return answer == Answer::Ok;
    case Buttons::YesNo:
    case Buttons::YesNoDefaultNo:
      return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
      return answer != Answer::Ok;
  }
  return false;
}

std::string DescribeMessageBox(const ShownMessageBox& box) {
  return "message box \"" + box.title + "\" with text \"" + box.text + "\", buttons " +
         std::string(ButtonsName(box.buttons)) + ", icon " + std::string(IconName(box.icon));
}

}  // namespace

void ScriptedToolkit::AnswerMessage(Answer answer) {
  // The three parts of an entry are a button, a key and a caption index. With the last two empty,
  // the button itself is the answer.
  messageAnswers_.push_back({answer, std::nullopt, std::nullopt});
}

void ScriptedToolkit::AnswerMessageByKey(MessageKey key) {
  // Answer::Ok only fills the first part here: MessageBox looks at the key before the button. What
  // the key means is settled when the box is shown, since it depends on that box's buttons.
  messageAnswers_.push_back({Answer::Ok, key, std::nullopt});
}

void ScriptedToolkit::AnswerOpenFile(std::vector<std::string> paths) {
  fileAnswers_.push_back(std::move(paths));
}

void ScriptedToolkit::AnswerButton(int index) {
  // Goes into the same queue as the answers for MessageBox, so a test must queue both sorts in the
  // order in which the boxes appear.
  messageAnswers_.push_back({Answer::Ok, std::nullopt, index});
}

void ScriptedToolkit::AnswerSaveFile(std::string path) {
  if (path.empty()) {
    // An empty list means Cancel. Queuing a list with one empty path instead would leave an entry
    // in the requester's chosen files.
    fileAnswers_.emplace_back(std::vector<std::string>{});
  } else {
    fileAnswers_.emplace_back(std::vector<std::string>{std::move(path)});
  }
}

void ScriptedToolkit::AnswerOpenFileTooLong() {
  // An entry without a value stands for a choice that was too long, as distinct from an empty
  // list, which is a plain Cancel.
  fileAnswers_.push_back(std::nullopt);
}

Answer ScriptedToolkit::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                   Icon icon) {
  // This early return records no box and uses up no queued answer.
  if (!CanAsk()) return LeastChangingAnswer(buttons);
  ShownMessageBox box;
  box.title = std::string(title);
  box.text = std::string(text);
  box.buttons = buttons;
  box.icon = icon;
  box.ownerWindow = PromptOwnerWindow();
  // The least changing answer is set first, so it stands whenever the script has no usable answer
  // below.
  box.answer = LeastChangingAnswer(buttons);
  box.defaultAnswer = DefaultAnswer(buttons);
  if (messageAnswers_.empty()) {
    // With autoAnswerOkBoxes_ set, a box with just an OK button may appear unscripted without a
    // report. Boxes that ask a real question are still reported.
    if (!(autoAnswerOkBoxes_ && buttons == Buttons::Ok)) {
      ReportScriptError("unscripted " + DescribeMessageBox(box) + "; answered " +
                        std::string(AnswerName(box.answer)));
    }
  } else {
    // Copied before the pop destroys the queue's entry. One box uses up one answer even if the
    // answer turns out not to fit, so later boxes stay in step with the script.
    const MessageAnswer next = messageAnswers_.front();
    messageAnswers_.pop_front();
    // An answer without a key gives its button, Enter gives the box's default, and another key
    // gives the least changing answer. For a box whose default is Yes, Enter therefore yields Yes.
    const Answer scripted = !next.key                        ? next.button
                            : *next.key == MessageKey::Enter ? box.defaultAnswer
                                                             : LeastChangingAnswer(buttons);
    // Must be tested before IsAnswerOffered: a caption index carries Answer::Ok as filler, which
    // an OK box would otherwise accept as a real answer.
    if (next.captioned) {
      ReportScriptError("the scripted button " + std::to_string(*next.captioned) + " answers the " +
                        DescribeMessageBox(box) + ", which has no captions");
    } else if (IsAnswerOffered(scripted, buttons)) {
      box.answer = scripted;
    } else {
      ReportScriptError("the scripted answer " + std::string(AnswerName(scripted)) +
                        " is not a button of the " + DescribeMessageBox(box) + "; answered " +
                        std::string(AnswerName(box.answer)));
    }
  }
  // Recorded only now, so that the stored copy holds the final answer.
  messages_.push_back(box);
  return box.answer;
}

int ScriptedToolkit::ChooseButton(std::string_view title, std::string_view text,
                                  const std::vector<std::string>& captions, int defaultButton,
                                  Icon icon) {
  if (!CanAsk()) return Dialogs::kNoButton;
  ShownMessageBox box;
  box.title = std::string(title);
  box.text = std::string(text);
  box.icon = icon;
  box.ownerWindow = activeWindow_;
  box.captions = captions;
  box.defaultButton = defaultButton;
  box.chosen = Dialogs::kNoButton;
  // Built by hand because DescribeMessageBox names a fixed button set, while this box has its own
  // captions.
  std::string described =
      "message box \"" + box.title + "\" with text \"" + box.text + "\", buttons";
  for (const std::string& caption : captions) described += " \"" + caption + "\"";
  if (messageAnswers_.empty()) {
    ReportScriptError("unscripted " + described + "; closed");
  } else {
    const MessageAnswer next = messageAnswers_.front();
    messageAnswers_.pop_front();
    // A caption index is taken as it is, Enter picks defaultButton and another key closes the box.
    // A plain button answer has no meaning here and becomes -2, which the range check below
    // rejects.
    const int index = next.captioned                                             ? *next.captioned
                      : next.key == std::optional<MessageKey>(MessageKey::Enter) ? defaultButton
                      : next.key ? Dialogs::kNoButton
                                 : -2;
    // With three captions, -1 to 2 are accepted, where -1 chooses no button. Both -2 and 3 are
    // reported, and the box counts as closed. An out-of-range defaultButton reached through Enter
    // is caught here too.
    if (index < -1 || index >= static_cast<int>(captions.size())) {
      ReportScriptError("the scripted answer is no button of the " + described + "; closed");
    } else {
      box.chosen = index;
    }
  }
  messages_.push_back(box);
  return box.chosen;
}

std::string ScriptedToolkit::SaveFileRequester(std::string_view title, std::string_view folder,
                                               std::string_view fileName, std::string_view filter) {
  if (!CanAsk()) return {};
  ShownRequester request{std::string(title),
                         std::string(folder),
                         std::string(fileName),
                         std::string(filter),
                         false,
                         activeWindow_,
                         {},
                         true};
  if (fileAnswers_.empty()) {
    ReportScriptError("unscripted save-file requester \"" + request.title + "\" (folder \"" +
                      request.folder + "\", file name \"" + request.fileName +
                      "\"); answered Cancel");
  } else {
    // Takes the next entry from the queue shared with OpenFileRequester. An entry marked as too
    // long has no value and so becomes an empty list, which reads as Cancel.
    request.chosen = std::move(fileAnswers_.front()).value_or(std::vector<std::string>{});
    fileAnswers_.pop_front();
    // A save gives one path at most, so an answer queued with several is cut to its first without
    // a report.
    if (request.chosen.size() > 1) request.chosen.resize(1);
  }
  requesters_.push_back(request);
  return request.chosen.empty() ? std::string() : request.chosen.front();
}

std::vector<std::string> ScriptedToolkit::OpenFileRequester(std::string_view title,
                                                            std::string_view folder,
                                                            std::string_view fileName,
                                                            std::string_view filter,
                                                            bool multiSelect) {
  if (!CanAsk()) return {};
  ShownRequester request{std::string(title),
                         std::string(folder),
                         std::string(fileName),
                         std::string(filter),
                         multiSelect,
                         PromptOwnerWindow(),
                         {}};
  const std::string described = "open-file requester \"" + request.title + "\" (folder \"" +
                                request.folder + "\", file name \"" + request.fileName +
                                "\", filter \"" + request.filter + "\")";
  // Cleared for each requester shown, so that an earlier overlong choice does not stick to this
  // one.
  lastChoiceTooLong_ = false;
  if (fileAnswers_.empty()) {
    ReportScriptError("unscripted " + described + "; answered Cancel");
  } else {
    // Must be read before the entry is popped. Afterwards an overlong choice and a Cancel look the
    // same, as both leave an empty list in request.chosen.
    lastChoiceTooLong_ = !fileAnswers_.front().has_value();
    request.chosen = std::move(fileAnswers_.front()).value_or(std::vector<std::string>{});
    fileAnswers_.pop_front();
    // A single-selection requester cannot give several files. Three queued paths are reported and
    // cut to the first, while a multi-selection requester passes all three on.
    if (!multiSelect && request.chosen.size() > 1) {
      ReportScriptError("the scripted answer chooses " + std::to_string(request.chosen.size()) +
                        " files in the single-selection " + described +
                        "; only the first is given");
      request.chosen.resize(1);
    }
  }
  requesters_.push_back(request);
  return request.chosen;
}

}  // namespace quill
