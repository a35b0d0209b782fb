// Message boxes and open-file requesters of the scripted backend: recorded,
// and answered from the queues the test filled beforehand.

#include "ui/scripted/ScriptedToolkit.h"

namespace quill {

namespace {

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
  messageAnswers_.push_back(answer);
}

void ScriptedToolkit::AnswerOpenFile(std::vector<std::string> paths) {
  fileAnswers_.push_back(std::move(paths));
}

Answer ScriptedToolkit::MessageBox(std::string_view title, std::string_view text, Buttons buttons,
                                   Icon icon) {
  ShownMessageBox box{std::string(title),  std::string(text),           buttons, icon,
                      PromptOwnerWindow(), LeastChangingAnswer(buttons)};
  if (messageAnswers_.empty()) {
    if (!(autoAnswerOkBoxes_ && buttons == Buttons::Ok)) {
      ReportScriptError("unscripted " + DescribeMessageBox(box) + "; answered " +
                        std::string(AnswerName(box.answer)));
    }
  } else {
    const Answer scripted = messageAnswers_.front();
    messageAnswers_.pop_front();
    if (IsAnswerOffered(scripted, buttons)) {
      box.answer = scripted;
    } else {
      ReportScriptError("the scripted answer " + std::string(AnswerName(scripted)) +
                        " is not a button of the " + DescribeMessageBox(box) + "; answered " +
                        std::string(AnswerName(box.answer)));
    }
  }
  messages_.push_back(box);
  return box.answer;
}

std::vector<std::string> ScriptedToolkit::OpenFileRequester(std::string_view title,
                                                            std::string_view folder,
                                                            std::string_view fileName,
                                                            std::string_view filter,
                                                            bool multiSelect) {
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
  if (fileAnswers_.empty()) {
    ReportScriptError("unscripted " + described + "; answered Cancel");
  } else {
    request.chosen = std::move(fileAnswers_.front());
    fileAnswers_.pop_front();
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
