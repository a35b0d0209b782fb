#include "ui/CalledProcedures.h"

#include <string>

#include "platform/Prompts.h"
#include "platform/VisibleText.h"
#include "source/NeededProcedures.h"

namespace quill {

namespace {

// A question shows this many names and tells how many more there are.
constexpr std::size_t kNamesShown = 20;

std::string QuestionText(const std::string& name, const std::string& callees, CopyTarget where) {
  if (where == CopyTarget::Source) {
    return "Die Prozedur \"" + ShownName(name) + "\" ruft auch " + callees +
           " auf, die im Quellcode fehlen. Mit einfügen?";
  }
  return "Die Prozedur \"" + ShownName(name) + "\" ruft auch " + callees +
         " auf, die in der Liste fehlen. Mit speichern?";
}

}  // namespace

RecordsToCopy AskForCalledProcedures(UiContext& ui, const ProcedureList& from, std::size_t index,
                                     const ProcedureList& target, CopyTarget where) {
  if (!ui.session.AskForCalledProcedures) return {index};
  NeededProcedures needed = FindNeededProcedures(from, index, target);
  if (needed.IsEmpty()) return {index};
  const std::string text =
      QuestionText(from.At(index).Name, NeededNamesText(from, needed.asFound, kNamesShown), where);
  switch (AskUser(ui.session.dialogs, "Aufgerufene Prozeduren", text, Buttons::YesNoCancel,
                  Icon::Question)) {
    case Answer::Yes:
      needed.inOrder.push_back(index);
      return std::move(needed.inOrder);
    case Answer::No:
      return {index};
    default:
      return {};
  }
}

}  // namespace quill
