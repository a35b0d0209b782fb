// The subcommands that only read a list: list, show and search.

#include <array>
#include <string>
#include <vector>

#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/EscapedText.h"
#include "cli/JsonText.h"
#include "cli/TextSearch.h"
#include "cli/Workspace.h"
#include "platform/StandardStreams.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

// The description column of the library list view.
std::string_view HasDescriptionText(const ProcedureRecord& record) {
  return record.Description.empty() ? "Nein" : "Ja";
}

// The records at `indices`, as tab-separated lines or as the JSON document.
void PrintRecords(std::ostream& stream, const ProcedureList& library,
                  const std::vector<std::size_t>& indices, bool json) {
  BufferedOutput output(stream);
  if (!json) {
    std::string scratch;
    for (const std::size_t index : indices) {
      const ProcedureRecord& record = library.At(index);
      output << static_cast<std::int64_t>(index + 1) << '\t';
      output << EscapedField(record.Name, scratch) << '\t';
      output << EscapedField(record.Parameters, scratch) << '\t' << std::int64_t{record.LineCount}
             << '\t' << HasDescriptionText(record) << '\n';
    }
    return;
  }
  std::vector<std::string> items;
  items.reserve(indices.size());
  for (const std::size_t index : indices) {
    const ProcedureRecord& record = library.At(index);
    items.push_back(JsonObjectLine()
                        .Number("index", static_cast<std::int64_t>(index + 1))
                        .Text("name", record.Name)
                        .Text("parameters", record.Parameters)
                        .Number("lineCount", record.LineCount)
                        .Flag("hasDescription", !record.Description.empty())
                        .Close());
  }
  output << "{\n  \"procedures\": " << JsonArrayOfLines(items, 4) << "\n}\n";
}

void PrintLines(std::ostream& stream, std::string_view text) {
  std::string scratch;
  for (const std::string_view line : SplitTextLines(text)) {
    stream << EscapedLine(line, scratch) << kPlatformLineEnd;
  }
}

// Which fields of a record the search looks into.
struct SearchFields {
  bool name = false;
  bool parameters = false;
  bool description = false;
  bool code = false;
};

// The --in list; false for a word that names no field.
bool ParseSearchFields(std::string_view list, SearchFields& fields, std::string& unknown) {
  std::size_t from = 0;
  while (from <= list.size()) {
    const auto end = std::min(list.find(',', from), list.size());
    const std::string_view word = list.substr(from, end - from);
    from = end + 1;
    if (word.empty()) continue;
    if (word == "name") {
      fields.name = true;
    } else if (word == "parameters") {
      fields.parameters = true;
    } else if (word == "description") {
      fields.description = true;
    } else if (word == "code") {
      fields.code = true;
    } else {
      unknown = word;
      return false;
    }
  }
  return true;
}

bool IsMatch(const ProcedureRecord& record, const SearchFields& fields,
             const TextMatcher& matcher) {
  return (fields.name && matcher.IsFoundIn(record.Name)) ||
         (fields.parameters && matcher.IsFoundIn(record.Parameters)) ||
         (fields.description && matcher.IsFoundIn(record.Description)) ||
         (fields.code && matcher.IsFoundIn(record.Code));
}

}  // namespace

int RunListCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 1, 1); status != kExitSuccess) return status;
  Workspace workspace(call);
  if (!OpenLibrary(workspace, call.args.operands[0], MissingList::IsAnError)) return kExitFailure;

  const ProcedureList& library = workspace.session.LibraryProcedures;
  std::vector<std::size_t> all(library.Count());
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = i;
  PrintRecords(call.out, library, all, call.args.Has("--json"));
  return kExitSuccess;
}

int RunShowCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, 2); status != kExitSuccess) return status;
  const bool onlyOne = call.args.Has("--code") != call.args.Has("--description");
  const bool showCode = !onlyOne || call.args.Has("--code");
  const bool showDescription = !onlyOne || call.args.Has("--description");

  Workspace workspace(call);
  std::size_t index = 0;
  if (const int status = OpenLibraryAtRecord(call, workspace, index); status != kExitSuccess) {
    return status;
  }
  const ProcedureList& library = workspace.session.LibraryProcedures;

  const ProcedureRecord& record = library.At(index);
  if (showCode) PrintLines(call.out, record.Code);
  if (showDescription && !record.Description.empty()) {
    if (showCode) call.out << kPlatformLineEnd;
    PrintLines(call.out, record.Description);
  }
  return kExitSuccess;
}

int RunSearchCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, 2); status != kExitSuccess) return status;
  SearchFields fields{true, true, true, true};
  if (call.args.Has("--in")) {
    fields = {};
    std::string unknown;
    if (!ParseSearchFields(call.args.Value("--in"), fields, unknown)) {
      return UsageError(call, "Unbekanntes Feld \"" + unknown +
                                  "\" für --in (name, parameters, description, code).");
    }
    if (!fields.name && !fields.parameters && !fields.description && !fields.code) {
      return UsageError(call, "--in nennt kein Feld.");
    }
  }

  Workspace workspace(call);
  if (!OpenLibrary(workspace, call.args.operands[0], MissingList::IsAnError)) return kExitFailure;
  const std::string_view needle = call.args.operands[1];
  const TextMatcher matcher(needle, call.args.Has("--ignore-case"));
  const ProcedureList& library = workspace.session.LibraryProcedures;
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < library.Count(); ++i) {
    if (IsMatch(library.At(i), fields, matcher)) found.push_back(i);
  }

  PrintRecords(call.out, library, found, call.args.Has("--json"));
  if (found.empty()) {
    call.err << "Keine Prozedur enthält \"" << needle << "\".\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace quill::cli
