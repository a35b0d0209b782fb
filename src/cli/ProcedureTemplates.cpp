#include "cli/ProcedureTemplates.h"

#include <algorithm>

#include "cli/TemplateFolders.h"
#include "library/ProcedureCopy.h"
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
  entry.code = ToDisplayUtf8(WithLineBreaks(record.Code(), "\n"));
  return entry;
}

bool LosesSpacesOnReading(const TemplateEntry& entry) {
  return HasOuterSpace(entry.name) || HasOuterSpace(EscapeTemplateText(entry.comment)) ||
         HasOuterSpace(EscapeTemplateText(entry.code));
}

std::vector<ProcedureRecord> RecordsFromTemplate(Session& scratch, const TemplateEntry& entry,
                                                 std::string_view folder, Syntax syntax) {
  const std::vector<std::string_view> lines = SplitTextLines(entry.code);
  const auto openings = std::count_if(lines.begin(), lines.end(), IsOpeningLine);
  std::vector<ProcedureRecord> records;
  // The scan of a template with several procedures only decides whether they
  // can be told apart; a template it cannot cut stays one record, unmentioned.
  if (syntax == Syntax::PureBasic) {
    scratch.SourceLines.Assign(std::vector<std::string>(lines.begin(), lines.end()));
    NobodyToAsk quiet;
    if (ScanProcedures(scratch.SourceLines, scratch.SourceProcedures, kScanIntoSource, quiet,
                       syntax)) {
      for (const ProcedureRecord& scanned : scratch.SourceProcedures) {
        records.push_back(CopyOfProcedure(scanned));
      }
    }
    if (records.size() == 1) {
      // One procedure: its name and parameters, with the whole code.
      records.front().SetCode(WithLineBreaks(entry.code, "\r"));
    }
  }
  if (records.empty() && openings > 1) {
    scratch.SourceLines.Assign(std::vector<std::string>(lines.begin(), lines.end()));
    NobodyToAsk quiet;
    if (ScanProcedures(scratch.SourceLines, scratch.SourceProcedures, kScanIntoSource, quiet)) {
      for (const ProcedureRecord& scanned : scratch.SourceProcedures) {
        records.push_back(CopyOfProcedure(scanned));
      }
    }
  }
  if (records.empty()) {
    ProcedureRecord record;
    record.Name = entry.name;
    const auto opening = std::find_if(lines.begin(), lines.end(), IsOpeningLine);
    if (opening != lines.end()) {
      // The opening line alone is a procedure that runs to the end of its
      // text: the scanner cuts its name and parameters and has nothing to
      // complain of.
      scratch.SourceLines.Assign({std::string(*opening)});
      ScanProcedures(scratch.SourceLines, scratch.SourceProcedures, kScanIntoSource,
                     scratch.dialogs);
      const ProcedureRecord& scanned = scratch.SourceProcedures.At(0);
      record.Name = scanned.Name.empty() ? entry.name : scanned.Name;
      record.Parameters = scanned.Parameters;
    }
    record.SetCode(WithLineBreaks(entry.code, "\r"));
    records.push_back(std::move(record));
  }
  std::string description = WithLineBreaks(entry.comment, "\r\n");
  for (ProcedureRecord& record : records) {
    record.StartLine = 0;
    record.LineCount = CountCodeLines(record.Code());
    std::string text = description;
    if (!entry.name.empty() && entry.name != record.Name) {
      text = description.empty() ? entry.name : entry.name + "\r\n" + description;
    }
    record.Description = WithFolderLine(text, folder);
  }
  return records;
}

}  // namespace quill::cli
