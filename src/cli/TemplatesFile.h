#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quill::cli {

inline constexpr std::string_view kTemplatesHeader = "TEMPLATES:1.0";

// One entry of the PureBasic IDE's code-template file: a directory or a
// template, at a nesting level (0 at the top). Texts are kept unescaped, with
// LF for each line break; `comment` and `code` mean nothing for a directory.
struct TemplateEntry {
  int level = 0;
  bool isDirectory = false;
  bool expanded = false;
  std::string name;
  std::string comment;
  std::string code;

  bool operator==(const TemplateEntry&) const = default;
};

// Reads the file's bytes the way the IDE does. False, with `entries` left
// alone, when the first line is not exactly the header (a UTF-8 byte order mark
// before it is allowed).
bool ParseTemplatesFile(std::string_view bytes, std::vector<TemplateEntry>& entries);

// Writes the file the IDE would write for the entries it is given one at a
// time, each line ended by `newline`, to `sink` a piece at a time. An entry's
// level may be at most one more than the level the entries before it leave
// open.
class TemplatesWriter {
 public:
  using Sink = std::function<void(std::string_view)>;
  TemplatesWriter(Sink sink, std::string_view newline);
  void Add(const TemplateEntry& entry);
  // Closes the directories still open; nothing may be added afterwards.
  void Finish();

 private:
  void Line(int level, std::string_view head, std::string_view value = {});

  Sink sink_;
  std::string newline_;
  int level_ = 0;
};

// The whole file for these entries (TemplatesWriter).
std::string EncodeTemplatesFile(const std::vector<TemplateEntry>& entries,
                                std::string_view newline);

// "\" becomes "\\" and each LF "\n".
std::string EscapeTemplateText(std::string_view text);
// Left to right, "\\" becomes "\" and "\n" an LF; every other character, a
// lone "\" too, stays.
std::string UnescapeTemplateText(std::string_view text);

}  // namespace quill::cli
