#include "cli/TemplatesFile.h"

#include <algorithm>
#include <utility>

#include "library/ProcedureRecord.h"
#include "platform/GroupKeyText.h"
#include "platform/PlainText.h"
#include "source/SourceBuffer.h"
#include "source/SourceLines.h"

namespace quill::cli {
namespace {

// The code-template file, as the PureBasic IDE writes and reads it (a text
// file, UTF-8):
//
//   TEMPLATES:1.0
//   (empty line)
//   Directory: Strings            a directory at level 0; what follows is in it
//   Expanded                      shown unfolded (optional)
//     Template: Trim both         a template at level 1
//       Comment: Removes spaces   optional, left out when empty
//       Code: Trim(a$)\nEnd       always present
//   CloseDirectory                back to level 0
//
// Indentation is two spaces per level, and is ignored on reading: each line is
// split at its first ":", the part before it trimmed and upper-cased is the
// command, the part after it trimmed is the value. Unknown commands are
// skipped; a Comment or Code before the first entry is lost; CloseDirectory
// never goes below level 0. Comment and Code values are escaped, so that a
// text of several lines fits on one.

std::string Indent(int level) {
  return std::string(static_cast<std::size_t>(std::max(level, 0)) * 2, ' ');
}

class TemplatesReader {
 public:
  explicit TemplatesReader(std::vector<TemplateEntry>& entries) : entries_(entries) {}

  void Line(std::string_view line) {
    const GroupKeyLine read = ReadGroupKeyLine(line, kIdeTemplateRules);
    const std::string_view value = read.value;
    const auto command = [&read](std::string_view name) {
      return (read.kind == GroupKeyLine::Kind::Key || read.kind == GroupKeyLine::Kind::Other) &&
             EqualsIgnoringAsciiCase(read.name, name);
    };
    if (command("Directory")) {
      Add(value, true);
      ++level_;
    } else if (command("Template")) {
      Add(value, false);
    } else if (command("Expanded")) {
      Current().expanded = true;
    } else if (command("Comment")) {
      Current().comment = UnescapeTemplateText(value);
    } else if (command("Code")) {
      Current().code = UnescapeTemplateText(value);
    } else if (command("CloseDirectory")) {
      level_ = std::max(level_ - 1, 0);
    }
  }

 private:
  void Add(std::string_view name, bool isDirectory) {
    TemplateEntry& entry = entries_.emplace_back();
    entry.level = level_;
    entry.isDirectory = isDirectory;
    entry.name = name;
  }

  // Before the first entry, values go to an entry that is thrown away.
  TemplateEntry& Current() { return entries_.empty() ? discarded_ : entries_.back(); }

  std::vector<TemplateEntry>& entries_;
  TemplateEntry discarded_;
  int level_ = 0;
};

}  // namespace

std::string EscapeTemplateText(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') {
      escaped += "\\\\";
    } else if (c == '\n') {
      escaped += "\\n";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string UnescapeTemplateText(std::string_view text) {
  std::string plain;
  plain.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == 'n')) {
      plain += text[i + 1] == 'n' ? '\n' : '\\';
      ++i;
    } else {
      plain += text[i];
    }
  }
  return plain;
}

bool ParseTemplatesFile(std::string_view bytes, std::vector<TemplateEntry>& entries) {
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  LineList lines;
  SplitSourceLines(bytes, lines);
  if (lines.At(0) != kTemplatesHeader) return false;

  std::vector<TemplateEntry> read;
  TemplatesReader reader(read);
  for (std::size_t i = 1; i < lines.Count(); ++i) reader.Line(lines.At(i));
  entries = std::move(read);
  return true;
}

TemplatesWriter::TemplatesWriter(Sink sink, std::string_view newline)
    : sink_(std::move(sink)), newline_(newline) {
  Line(0, kTemplatesHeader);
  Line(0, "");
}

void TemplatesWriter::Line(int level, std::string_view head, std::string_view value) {
  sink_(Indent(level));
  sink_(head);
  sink_(value);
  sink_(newline_);
}

void TemplatesWriter::Add(const TemplateEntry& entry) {
  while (entry.level < level_) Line(--level_, "CloseDirectory");
  if (entry.isDirectory) {
    Line(level_, "Directory: ", entry.name);
    if (entry.expanded) Line(level_, "Expanded");
    ++level_;
    return;
  }
  Line(level_, "Template: ", entry.name);
  if (!entry.comment.empty()) Line(level_ + 1, "Comment: ", EscapeTemplateText(entry.comment));
  Line(level_ + 1, "Code: ", EscapeTemplateText(entry.code));
}

void TemplatesWriter::Finish() {
  while (level_ > 0) Line(--level_, "CloseDirectory");
}

std::string EncodeTemplatesFile(const std::vector<TemplateEntry>& entries,
                                std::string_view newline) {
  std::string out;
  TemplatesWriter writer([&out](std::string_view piece) { out += piece; }, newline);
  for (const TemplateEntry& entry : entries) writer.Add(entry);
  writer.Finish();
  return out;
}

}  // namespace quill::cli
