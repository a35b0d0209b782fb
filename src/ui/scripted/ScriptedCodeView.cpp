// Code views and popup menus of the scripted backend: the code, its tokens and
// mark kept for inspection; menus recorded and answered from their queue.

#include "library/ProcedureSearch.h"
#include "ui/scripted/ScriptedToolkit.h"

namespace quill {

void ScriptedToolkit::CreateCodeView(int control, const Rect& box) {
  CreateControl(control, ControlKind::CodeView, box, "");
}

// Checks everything before storing anything, so a rejected call leaves the previous code, tokens
// and marks in place.
void ScriptedToolkit::SetCode(int control, std::string_view text, const std::vector<Token>& tokens,
                              const std::vector<MarkedRange>& marks) {
  ScriptedControl* record = ControlFor(control, "SetCode");
  if (record == nullptr) return;
  if (record->kind != ControlKind::CodeView) {
    ReportScriptError("SetCode: " + DescribeControl(control) + " is not a code view");
    return;
  }
  for (const Token& token : tokens) {
    // Offsets count bytes, and a token may end exactly at the end of the text. Unlike the marks,
    // tokens are not checked for order or overlap.
    if (token.offset + token.length > text.size()) {
      ReportScriptError("SetCode: a token reaches past the end of the text");
      return;
    }
  }
  // End of the previous mark. After a mark at 0 of length 3, one at 3 is accepted because they
  // only touch, while one at 2 is an error.
  std::size_t end = 0;
  for (const MarkedRange& mark : marks) {
    if (mark.offset + mark.length > text.size()) {
      ReportScriptError("SetCode: a mark reaches past the end of the text");
      return;
    }
    if (mark.offset < end || mark.length == 0) {
      ReportScriptError("SetCode: the marks are empty, out of order or overlapping");
      return;
    }
    end = mark.offset + mark.length;
  }
  record->text = std::string(text);
  record->tokens = tokens;
  record->marks = marks;
  // The marks are in order by now, so the first is also the topmost.
  record->scrolledToLine = marks.empty() ? 1 : LineOfOffset(text, marks.front().offset);
}

void ScriptedToolkit::AnswerMenu(int command) {
  menuAnswers_.push_back(command);
}

int ScriptedToolkit::PopupMenu(const std::vector<MenuItem>& items) {
  ShownMenu menu{items, PromptOwnerWindow(), -1};
  if (menuAnswers_.empty()) {
    ReportScriptError("unscripted popup menu of " + std::to_string(items.size()) +
                      " items; dismissed");
  } else {
    // An answer is used up even when the menu does not offer it, so later menus keep their own
    // answers.
    const int scripted = menuAnswers_.front();
    menuAnswers_.pop_front();
    // -1 stands for dismissing the menu and needs no matching item.
    bool offered = scripted == -1;
    for (const MenuItem& item : items)
      offered = offered || (item.command == scripted && item.enabled);
    if (offered) {
      menu.chosen = scripted;
    } else {
      ReportScriptError("the scripted menu answer " + std::to_string(scripted) +
                        " is no enabled item of the menu; dismissed");
    }
  }
  // Dismissed menus are recorded too, with -1 as the choice.
  menus_.push_back(menu);
  return menu.chosen;
}

}  // namespace quill
