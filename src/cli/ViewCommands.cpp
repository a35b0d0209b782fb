// The subcommands that only read a list: list, show and search.

#include <algorithm>
#include <array>
#include <charconv>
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
#include "library/SideBySide.h"
#include "platform/StandardStreams.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

// The description column of the library list view: trailer lines alone are
// no description.
std::string_view DescriptionColumn(const ProcedureRecord& record) {
  return HasDescriptionText(record.Description) ? "Ja" : "Nein";
}

// Appends the tab-separated line of the record at `index`.
void AppendRecordLine(std::string& out, const ProcedureRecord& record, std::size_t index,
                      std::string& scratch) {
  char digits[24];
  out.append(digits, std::to_chars(digits, digits + sizeof digits, index + 1).ptr);
  out += '\t';
  out += EscapedField(record.Name, scratch);
  out += '\t';
  out += EscapedField(record.Parameters, scratch);
  out += '\t';
  out.append(digits, std::to_chars(digits, digits + sizeof digits, record.LineCount).ptr);
  out += '\t';
  out += DescriptionColumn(record);
  out += '\n';
}

// Appends the JSON object of the record at `index`, after the separator that
// comes before it.
void AppendRecordObject(std::string& out, const ProcedureRecord& record, std::size_t index,
                        bool first) {
  out += first ? "\n    " : ",\n    ";
  out += JsonObjectLine()
             .Number("index", static_cast<std::int64_t>(index + 1))
             .Text("name", record.Name)
             .Text("parameters", record.Parameters)
             .Number("lineCount", record.LineCount)
             .Flag("hasDescription", HasDescriptionText(record.Description))
             .Close();
}

// Fewer records than this are made into lines by one thread alone.
constexpr std::size_t kLinesPerPart = 2048;

// The records at `indices`, as tab-separated lines or as the JSON document.
// The lines of a long list are made in parts side by side, each part into a
// text of its own that is written in list order: 32,767 records' lines cost
// more than the search that found them.
void PrintRecords(std::ostream& stream, const ProcedureList& library,
                  const std::vector<std::size_t>& indices, bool json) {
  BufferedOutput output(stream);
  if (json) output << "{\n  \"procedures\": " << (indices.empty() ? "[]" : "[");
  std::vector<std::string> parts(kMostParts);
  RunInParts(indices.size(), PartsFor(indices.size(), kLinesPerPart),
             [&](std::size_t part, std::size_t begin, std::size_t end) {
               std::string& out = parts[part];
               std::string scratch;
               for (std::size_t i = begin; i < end; ++i) {
                 const ProcedureRecord& record = library.At(indices[i]);
                 if (json) {
                   AppendRecordObject(out, record, indices[i], i == 0);
                 } else {
                   AppendRecordLine(out, record, indices[i], scratch);
                 }
               }
             });
  for (const std::string& part : parts) output << std::string_view(part);
  if (json) output << (indices.empty() ? "\n}\n" : "\n  ]\n}\n");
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
  LeaveListsToProcessExit(workspace);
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
  LeaveListsToProcessExit(workspace);
  if (found.empty()) {
    call.err << "Keine Prozedur enthält \"" << text << "\".\n";
    return kExitFailure;
  }
  return kExitSuccess;
}

}  // namespace quill::cli
