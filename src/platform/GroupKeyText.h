#pragma once

// The one reader of the group/key files the program meets: its own settings
// file, the PureBasic IDE's tools file and, for its lines, the IDE's
// code-template file ("Command: value", no groups). Each format's rules are
// data (GroupKeyRules); the reading is the same.
//
//   [Group]              a group line
//   key = value          a key line of the group above it
//   ; comment            ignored, as are empty lines
//
// Lines end at LF; a CR before it stays in the line, and a value ends at the
// first CR or LF. Group names and keys match regardless of the case of A to
// Z; the first match wins.

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace quill {

struct GroupKeyRules {
  // The bytes that count as white space around names, keys and values.
  std::string_view blanks = " ";
  // A group line has "[" as its very first byte, its name runs to the first
  // "]" or the line's end (the settings file); otherwise the line, its
  // blanks taken off, is "[" name "]" (the IDE's files).
  bool groupAtLineStart = true;
  // Whether blanks at the end of a value go (the IDE's files) or stay.
  bool trimValueEnd = false;
  // The byte between a key and its value.
  char separator = '=';
  // Whether "[" lines are group lines at all.
  bool groups = true;
};

// The program's own settings file.
inline constexpr GroupKeyRules kSettingsFileRules{" ", true, false};
// The files the PureBasic IDE writes with its preference functions (its tools
// file among them): spaces and tabs around everything, "[name]" on a line of
// its own.
inline constexpr GroupKeyRules kIdePreferenceRules{" \t", false, true};
// The lines of the IDE's code-template file (Templates.pb): "Command: value",
// both parts without the spaces around them; a line without ":" is a command
// alone; there are no groups.
inline constexpr GroupKeyRules kIdeTemplateRules{" ", false, true, ':', false};

// What one line is.
struct GroupKeyLine {
  enum class Kind { Empty, Comment, Group, Key, Other };
  Kind kind = Kind::Empty;
  // Group: the group's name; Key: the key; Other: the line without the
  // blanks around it.
  std::string_view name;
  std::string_view value;  // Key: the value
};

GroupKeyLine ReadGroupKeyLine(std::string_view line, const GroupKeyRules& rules);

// The whole text, cut into lines, for look-ups by group and key. Views into
// `content`, which must outlive it.
class GroupKeyText {
 public:
  GroupKeyText(std::string_view content, const GroupKeyRules& rules);

  std::size_t LineCount() const { return lines_.size(); }
  std::string_view Line(std::size_t index) const { return lines_[index]; }
  const GroupKeyLine& LineKind(std::size_t index) const { return kinds_[index]; }

  // The index of the first group line of that name.
  std::optional<std::size_t> FindGroup(std::string_view name) const;
  // The value of the first key line of that key in the group whose line is
  // `group`, up to the next group line.
  std::optional<std::string_view> Value(std::size_t group, std::string_view key) const;

 private:
  std::vector<std::string_view> lines_;
  std::vector<GroupKeyLine> kinds_;
};

}  // namespace quill
