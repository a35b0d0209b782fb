#include "source/DefinedNames.h"

#include "platform/Dialogs.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"
#include "source/SourceLines.h"

namespace quill {
namespace {

// A record's code is whole by construction; a scan of it asks nobody anything.
class NoDialogs final : public Dialogs {
 public:
  Answer MessageBox(std::string_view, std::string_view, Buttons buttons, Icon) override {
    return LeastChangingAnswer(buttons);
  }
  std::vector<std::string> OpenFileRequester(std::string_view, std::string_view, std::string_view,
                                             std::string_view, bool) override {
    return {};
  }
};

}  // namespace

std::string DefinedName(const ProcedureRecord& record, Syntax syntax) {
  LineList lines;
  SplitSourceLines(record.Code(), lines);
  ProcedureList found;
  NoDialogs quiet;
  ScanProcedures(lines, found, kScanIntoSource, quiet, syntax);
  std::string name = found.IsEmpty() ? record.Name : found.At(0).Name;
  // Its code alone does not say which module the procedure came from; its
  // name does.
  const auto separator = record.Name.find("::");
  if (syntax == Syntax::PureBasic && separator != std::string::npos &&
      name.find("::") == std::string::npos) {
    name.insert(0, record.Name, 0, separator + 2);
  }
  return name;
}

}  // namespace quill
