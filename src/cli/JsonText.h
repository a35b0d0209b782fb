#pragma once

#include <cstdint>
#include <memory>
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

// A JSON text built in memory of its own, which the escaping writes into
// without filling it first (a std::string's room is zeroed before use): the
// export of a list at the format's limit escapes some 80 MB of code.
class JsonBuffer {
 public:
  // Bytes as they stand.
  JsonBuffer& Raw(std::string_view bytes);
  // A JSON string, as AppendJsonString makes it.
  JsonBuffer& String(std::string_view bytes);
  // A JSON string, as AppendJsonLines makes it.
  JsonBuffer& Lines(std::string_view bytes);
  JsonBuffer& Number(std::int64_t value);

  std::string_view View() const { return {bytes_.get(), used_}; }
  // Empties it and keeps its room.
  void Clear() { used_ = 0; }

  // At least `size` bytes of room from the returned place on.
  char* Room(std::size_t size);
  // The bytes up to `end` are written.
  void Used(char* end) { used_ = static_cast<std::size_t>(end - bytes_.get()); }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
};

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
