#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill::cli {

// Appends the text as a JSON string. Its bytes become characters by the
// program's display rule (valid UTF-8 as itself, any other byte as its
// Windows-1252 character), so the document is valid UTF-8 whatever the file
// held; quotes, backslashes and control characters are escaped.
void AppendJsonString(std::string& out, std::string_view bytes);
// The same, with each line break of the text (CR LF, CR or LF) as one "\n".
void AppendJsonLines(std::string& out, std::string_view bytes);

// One JSON object written on one line: {"key": value, ...}, members in the
// order they were added.
class JsonObjectLine {
 public:
  JsonObjectLine& Text(std::string_view key, std::string_view value);
  // A text whose line breaks (CR LF, CR or LF) become "\n" (AppendJsonLines).
  JsonObjectLine& Lines(std::string_view key, std::string_view value);
  JsonObjectLine& Number(std::string_view key, std::int64_t value);
  JsonObjectLine& Flag(std::string_view key, bool value);
  // The object so far, closed.
  std::string Close() const { return text_ + "}"; }

 private:
  void Key(std::string_view key);
  std::string text_ = "{";
};

// A JSON array whose items stand one per line, each indented by `indent`
// spaces and the closing bracket by two fewer; "[]" when there are none.
std::string JsonArrayOfLines(const std::vector<std::string>& items, std::size_t indent);

}  // namespace quill::cli
