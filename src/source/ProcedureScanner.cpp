#include "source/ProcedureScanner.h"

#include <cstddef>
#include <string>

#include "shell/Prompts.h"

namespace quill {
namespace {

constexpr std::string_view kKeyword = "Procedure";
constexpr std::string_view kClosingKeyword = "EndProcedure";
constexpr std::string_view kNoParameters = "(keine)";

// Only the space character counts; a tab is part of the text.
std::string_view WithoutLeadingSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string_view WithoutTrailingSpaces(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

std::string_view After(std::string_view text, std::size_t at) {
  return text.substr(at + 1);
}

// The name and the parameter text as plain cuts of the opening line: the name
// runs from the first space to the first "(", the parameters from there to the
// first ")". Nothing is trimmed, so stray spaces stay visible.
void CutNameAndParameters(std::string_view opening, ProcedureRecord& record) {
  const std::string_view line = WithoutLeadingSpaces(opening);
  const auto space = line.find(' ');
  const std::string_view rest = space == std::string_view::npos ? line : After(line, space);
  const auto open = rest.find('(');
  const std::string_view inside = open == std::string_view::npos ? rest : After(rest, open);
  const auto close = inside.find(')');
  const std::string_view parameters =
      close == std::string_view::npos ? std::string_view{} : inside.substr(0, close);

  record.Parameters = parameters.empty() ? kNoParameters : parameters;
  record.Name = open == std::string_view::npos ? std::string_view{} : rest.substr(0, open);
}

enum class BodyEnd { Closed, SourceEnded, NestedOpening };

// Walks SourceLines from the opening line (current) to the closing line, or to
// the last line when the procedure is never closed. Afterwards the procedure's
// last line is current, or the offending line when a nested opening line came
// first.
BodyEnd WalkBody(LineList& lines) {
  for (;;) {
    if (IsClosingLine(lines.Current())) return BodyEnd::Closed;
    if (!lines.MoveNext()) return BodyEnd::SourceEnded;
    if (IsNestedOpeningLine(lines.Current())) return BodyEnd::NestedOpening;
  }
}

// The lines from `first` to `last` (0-based, both included) joined by one CR.
// Sized once up front: procedures of a very large source would otherwise
// regrow their text line by line.
std::string JoinedLines(const LineList& lines, std::size_t first, std::size_t last) {
  std::size_t size = last - first;
  for (std::size_t i = first; i <= last; ++i) size += lines.At(i).size();
  std::string code;
  code.reserve(size);
  code += lines.At(first);
  for (std::size_t i = first + 1; i <= last; ++i) {
    code += '\r';
    code += lines.At(i);
  }
  return code;
}

std::string UnclosedProcedureText(std::string_view name) {
  std::string text = "Prozedur \"";
  text += name;
  text += "\" ist nicht mit \"EndProcedure\" abgeschlossen worden.\r\rEinlesevorgang abgebrochen.";
  return text;
}

}  // namespace

bool IsOpeningLine(std::string_view line) {
  return WithoutLeadingSpaces(line).starts_with(kKeyword);
}

bool IsClosingLine(std::string_view line) {
  return WithoutTrailingSpaces(WithoutLeadingSpaces(line)) == kClosingKeyword;
}

bool IsNestedOpeningLine(std::string_view line) {
  const std::string_view text = WithoutLeadingSpaces(line);
  return text.starts_with("Procedure ") || text.starts_with("Procedure.");
}

bool ScanProcedures(Session& session, int target) {
  const bool intoLibrary = target == kScanIntoLibrary;
  ProcedureList& records = intoLibrary ? session.LibraryProcedures : session.SourceProcedures;
  if (intoLibrary) {
    records.MoveLast();
  } else {
    records.Clear();
  }

  LineList& lines = session.SourceLines;
  lines.ResetPosition();
  while (lines.MoveNext()) {
    if (!IsOpeningLine(lines.Current())) continue;

    ProcedureRecord& record = records.AddAfterCurrent();
    const auto firstIndex = static_cast<std::size_t>(lines.CurrentIndex());
    record.StartLine = static_cast<std::int32_t>(lines.CurrentPosition());
    CutNameAndParameters(lines.Current(), record);

    if (WalkBody(lines) == BodyEnd::NestedOpening) {
      ShowError(session, "Fehler!", UnclosedProcedureText(record.Name));
      records.DeleteCurrent();
      return false;
    }

    const auto lastIndex = static_cast<std::size_t>(lines.CurrentIndex());
    record.Code = JoinedLines(lines, firstIndex, lastIndex);
    record.LineCount = static_cast<std::int32_t>(lastIndex - firstIndex + 1);
    // Only in the source list do a record's lines stand in SourceLines.
    if (!intoLibrary) {
      record.BlockFirstLine = record.StartLine;
      record.BlockLineCount = record.LineCount;
    }
  }
  return true;
}

}  // namespace quill
