#include "cli/TemplatesFile.h"

#include <algorithm>

#include "library/ProcedureRecord.h"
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

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view TrimSpaces(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string UpperCase(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

std::string Indent(int level) {
  return std::string(static_cast<std::size_t>(std::max(level, 0)) * 2, ' ');
}

class TemplatesReader {
 public:
  explicit TemplatesReader(std::vector<TemplateEntry>& entries) : entries_(entries) {}

  void Line(std::string_view line) {
    const auto colon = line.find(':');
    const std::string command = UpperCase(TrimSpaces(line.substr(0, colon)));
    const std::string_view value =
        colon == std::string_view::npos ? std::string_view{} : TrimSpaces(line.substr(colon + 1));
    if (command == "DIRECTORY") {
      Add(value, true);
      ++level_;
    } else if (command == "TEMPLATE") {
      Add(value, false);
    } else if (command == "EXPANDED") {
      Current().expanded = true;
    } else if (command == "COMMENT") {
      Current().comment = UnescapeTemplateText(value);
    } else if (command == "CODE") {
      Current().code = UnescapeTemplateText(value);
    } else if (command == "CLOSEDIRECTORY") {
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

std::string EncodeTemplatesFile(const std::vector<TemplateEntry>& entries,
                                std::string_view newline) {
  std::string out;
  const auto line = [&out, newline](int level, std::string_view text) {
    out += Indent(level);
    out += text;
    out += newline;
  };
  line(0, kTemplatesHeader);
  line(0, "");
  int level = 0;
  for (const TemplateEntry& entry : entries) {
    while (entry.level < level) line(--level, "CloseDirectory");
    if (entry.isDirectory) {
      line(level, "Directory: " + entry.name);
      if (entry.expanded) line(level, "Expanded");
      ++level;
      continue;
    }
    line(level, "Template: " + entry.name);
    if (!entry.comment.empty()) line(level + 1, "Comment: " + EscapeTemplateText(entry.comment));
    line(level + 1, "Code: " + EscapeTemplateText(entry.code));
  }
  while (level > 0) line(--level, "CloseDirectory");
  return out;
}

}  // namespace quill::cli
