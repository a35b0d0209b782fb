#include "source/DefinedNames.h"

#include "platform/Dialogs.h"
#include "source/ProcedureScanner.h"
#include "source/SourceBuffer.h"

namespace quill {
namespace {

char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view WithoutSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool SameNameInAnyCase(std::string_view a, std::string_view b) {
  a = WithoutSpaces(a);
  b = WithoutSpaces(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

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

std::string DefinedName(const ProcedureRecord& record) {
  LineList lines;
  SplitSourceLines(record.Code, lines);
  ProcedureList found;
  NoDialogs quiet;
  ScanProcedures(lines, found, kScanIntoSource, quiet);
  return found.IsEmpty() ? record.Name : found.At(0).Name;
}

std::optional<std::size_t> ProcedureDefining(const ProcedureList& procedures,
                                             std::string_view name) {
  if (WithoutSpaces(name).empty()) return std::nullopt;
  for (std::size_t i = 0; i < procedures.Count(); ++i) {
    if (SameNameInAnyCase(procedures.At(i).Name, name)) return i;
  }
  return std::nullopt;
}

}  // namespace quill
