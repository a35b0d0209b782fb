// The subcommands that only read a list: list, show and search.

#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "cli/BufferedOutput.h"
#include "cli/Commands.h"
#include "cli/EscapedText.h"
#include "cli/JsonText.h"
#include "cli/Workspace.h"
#include "library/DescriptionTrailer.h"
#include "library/ProcedureSearch.h"
#include "platform/StandardStreams.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

// The description column of the library list view: trailer lines alone are
// no description.
std::string_view DescriptionColumn(const ProcedureRecord& record) {
  return HasDescriptionText(record.Description) ? "Ja" : "Nein";
}

// The records at `indices`, as tab-separated lines or as the JSON document,
// each written as soon as it is made.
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
             << '\t' << DescriptionColumn(record) << '\n';
    }
    return;
  }
  output << "{\n  \"procedures\": " << (indices.empty() ? "[]" : "[");
  bool first = true;
  for (const std::size_t index : indices) {
    const ProcedureRecord& record = library.At(index);
    output << (first ? "\n    " : ",\n    ");
    first = false;
    output << JsonObjectLine()
                  .Number("index", static_cast<std::int64_t>(index + 1))
                  .Text("name", record.Name)
                  .Text("parameters", record.Parameters)
                  .Number("lineCount", record.LineCount)
                  .Flag("hasDescription", HasDescriptionText(record.Description))
                  .Close();
  }
  output << (indices.empty() ? "\n}\n" : "\n  ]\n}\n");
}

void PrintLines(std::ostream& stream, std::string_view text) {
  std::string scratch;
  for (const std::string_view line : SplitTextLines(text)) {
    stream << EscapedLine(line, scratch) << kPlatformLineEnd;
  }
}

// The --in list; false for a word that names no field.
bool ParseSearchFields(std::string_view list, SearchFields& fields, std::string& unknown) {
  static constexpr std::array<std::pair<std::string_view, FoundIn>, 4> kFields{{
      {"name", FoundIn::Name},
      {"parameters", FoundIn::Parameters},
      {"description", FoundIn::Description},
      {"code", FoundIn::Code},
  }};
  std::size_t from = 0;
  while (from <= list.size()) {
    const auto end = std::min(list.find(',', from), list.size());
    const std::string_view word = list.substr(from, end - from);
    from = end + 1;
    if (word.empty()) continue;
    const auto named = std::find_if(kFields.begin(), kFields.end(),
                                    [word](const auto& field) { return field.first == word; });
    if (named == kFields.end()) {
      unknown = word;
      return false;
    }
    fields |= FieldBit(named->second);
  }
  return true;
}

}  // namespace

int RunListCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 1, 1); status != kExitSuccess) return status;
  Workspace workspace(call);
  if (!OpenLibraryToRead(workspace, call.args.operands[0])) return kExitFailure;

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
  if (!OpenLibraryToRead(workspace, call.args.operands[0])) return kExitFailure;
  const ProcedureList& library = workspace.session.LibraryProcedures;
  std::size_t index = 0;
  if (const int status = SelectRecord(call, library, call.args.operands[1], index);
      status != kExitSuccess) {
    return status;
  }

  // Made whole before it is shown: the code is read from the list file's
  // mapping, which another writer may cut short meanwhile.
  std::ostringstream shown;
  const ProcedureRecord& record = library.At(index);
  if (showCode) PrintLines(shown, record.Code());
  if (showDescription && !record.Description.empty()) {
    if (showCode) shown << kPlatformLineEnd;
    PrintLines(shown, record.Description);
  }
  if (!ListStillWhole(workspace, call.args.operands[0])) return kExitFailure;
  call.out << shown.view();
  return kExitSuccess;
}

// The search window's search by default: every word, letters in any case,
// hits ranked by the field they stand in. --exact looks for the text as one
// piece, its letters as given unless -i.
int RunSearchCommand(const Invocation& call) {
  if (const int status = RequireOperands(call, 2, 2); status != kExitSuccess) return status;
  SearchFields fields = kEveryField;
  if (call.args.Has("--in")) {
    fields = 0;
    std::string unknown;
    if (!ParseSearchFields(call.args.Value("--in"), fields, unknown)) {
      return UsageError(call, "Unbekanntes Feld \"" + unknown +
                                  "\" für --in (name, parameters, description, code).");
    }
    if (fields == 0) return UsageError(call, "--in nennt kein Feld.");
  }

  Workspace workspace(call);
  if (!OpenLibraryToRead(workspace, call.args.operands[0])) return kExitFailure;
  const std::string_view text = call.args.operands[1];
  const ProcedureList& library = workspace.session.LibraryProcedures;
  const WordMatcher::LetterCase letterCase = call.args.Has("--ignore-case")
                                                 ? WordMatcher::LetterCase::Ignored
                                                 : WordMatcher::LetterCase::Kept;
  const SearchResult result = call.args.Has("--exact")
                                  ? SearchProceduresForText(library, text, letterCase, fields)
                                  : SearchProcedures(library, text, fields);
  if (!ListStillWhole(workspace, call.args.operands[0])) return kExitFailure;
  std::vector<std::size_t> found;
  found.reserve(result.hits.size());
  for (const SearchHit& hit : result.hits) found.push_back(hit.record);

  PrintRecords(call.out, library, found, call.args.Has("--json"));
  if (found.empty()) {
    call.err << "Keine Prozedur enthält \"" << text << "\".\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace quill::cli
