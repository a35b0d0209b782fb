#include "cli/ProcedureTemplates.h"

#include <algorithm>

#include "library/ProcedureListFile.h"
#include "platform/TextEncoding.h"
#include "source/ProcedureScanner.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

bool HasOuterSpace(std::string_view text) {
  return !text.empty() && (text.front() == ' ' || text.back() == ' ');
}

// A name stands on the template's own line; a line break in it would end that
// line early.
std::string OneLine(std::string_view text) {
  std::string line(text);
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return line;
}

}  // namespace

TemplateEntry TemplateFromRecord(const ProcedureRecord& record) {
  TemplateEntry entry;
  entry.name = ToDisplayUtf8(OneLine(record.Name));
  entry.comment = ToDisplayUtf8(WithLineBreaks(record.Description, "\n"));
  entry.code = ToDisplayUtf8(WithLineBreaks(record.Code, "\n"));
  return entry;
}

bool LosesSpacesOnReading(const TemplateEntry& entry) {
  return HasOuterSpace(entry.name) || HasOuterSpace(EscapeTemplateText(entry.comment)) ||
         HasOuterSpace(EscapeTemplateText(entry.code));
}

bool RecordFromTemplate(Session& scratch, const TemplateEntry& entry, ProcedureRecord& record) {
  const std::vector<std::string_view> lines = SplitTextLines(entry.code);
  const auto opening = std::find_if(lines.begin(), lines.end(), IsOpeningLine);
  if (opening == lines.end()) return false;

  // The opening line alone is a procedure that runs to the end of its text:
  // the scanner cuts its name and parameters and has nothing to complain of.
  scratch.SourceLines.Assign({std::string(*opening)});
  ScanProcedures(scratch.SourceLines, scratch.SourceProcedures, kScanIntoSource, scratch.dialogs);
  const ProcedureRecord& scanned = scratch.SourceProcedures.At(0);

  record = ProcedureRecord{};
  record.Name = entry.name.empty() ? scanned.Name : entry.name;
  record.Parameters = scanned.Parameters;
  record.Code = WithLineBreaks(entry.code, "\r");
  record.LineCount = CountCodeLines(record.Code);
  record.Description = WithLineBreaks(entry.comment, "\r\n");
  return true;
}

}  // namespace quill::cli
