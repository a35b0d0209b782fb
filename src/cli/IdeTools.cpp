#include "cli/IdeTools.h"

#include <charconv>
#include <iterator>
#include <optional>

#include "platform/StandardStreams.h"
#include "source/ByteOrderMark.h"
#include "source/LineEnds.h"
#include "source/TextLines.h"

namespace quill::cli {
namespace {

constexpr std::string_view kToolsInfoGroup = "ToolsInfo";
constexpr std::string_view kToolCountKey = "ToolCount";
constexpr std::string_view kToolGroupPrefix = "Tool_";
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool SameInAnyCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::optional<std::size_t> Number(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

// One group of the file: its name and the lines from its header up to the
// next header.
struct Group {
  std::string_view name;
  std::size_t header = 0;
  std::size_t end = 0;
};

// A key line's key and value, both trimmed.
struct KeyLine {
  std::string_view key;
  std::string_view value;
};

std::optional<KeyLine> AsKeyLine(std::string_view line) {
  const auto equals = line.find('=');
  if (equals == std::string_view::npos) return std::nullopt;
  return KeyLine{Trimmed(line.substr(0, equals)), Trimmed(line.substr(equals + 1))};
}

std::optional<std::string_view> AsGroupHeader(std::string_view line) {
  const std::string_view text = Trimmed(line);
  if (!text.starts_with('[') || !text.ends_with(']')) return std::nullopt;
  return Trimmed(text.substr(1, text.size() - 2));
}

// The groups, or the reason the lines are no preferences file.
bool ReadGroups(const std::vector<std::string_view>& lines, std::vector<Group>& groups,
                std::string& problem) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view text = Trimmed(lines[i]);
    if (text.empty() || text.starts_with(';')) continue;
    if (const auto name = AsGroupHeader(text)) {
      if (!groups.empty()) groups.back().end = i;
      groups.push_back({*name, i, lines.size()});
    } else if (!AsKeyLine(text) || groups.empty()) {
      problem = "Zeile " + std::to_string(i + 1) + " ist weder eine Gruppe noch ein Eintrag";
      return false;
    }
  }
  return true;
}

std::optional<std::string_view> ValueIn(const std::vector<std::string_view>& lines,
                                        const Group& group, std::string_view key) {
  for (std::size_t i = group.header + 1; i < group.end; ++i) {
    const auto entry = AsKeyLine(lines[i]);
    if (entry && SameInAnyCase(entry->key, key)) return entry->value;
  }
  return std::nullopt;
}

std::optional<std::size_t> ToolNumber(std::string_view groupName) {
  if (groupName.size() <= kToolGroupPrefix.size() ||
      !SameInAnyCase(groupName.substr(0, kToolGroupPrefix.size()), kToolGroupPrefix)) {
    return std::nullopt;
  }
  return Number(groupName.substr(kToolGroupPrefix.size()));
}

// The lines of a group's text, without their line ends.
std::vector<std::string> GroupLines(const IdeTool& tool, std::size_t number) {
  std::vector<std::string> lines;
  const std::string text = ToolGroupText(tool, number, "\n");
  for (const std::string_view line : SplitTextLines(text)) lines.emplace_back(line);
  lines.pop_back();  // after the last line end
  return lines;
}

}  // namespace

std::vector<IdeTool> QuillstashIdeTools(const IdeToolPaths& paths) {
  const std::string library = Quoted(paths.libraryFile);
  return {
      {"Prozedur aus Bibliothek einfügen", paths.cliProgram,
       "insert --at %CURSOR " + library + " \"%WORD\" \"%TEMPFILE\"", true},
      {"Prozedur in Bibliothek speichern", paths.cliProgram,
       "add --at %CURSOR --description-from-comments " + library + " \"%TEMPFILE\"", false},
      {"Quillstash öffnen", paths.desktopProgram, "\"%TEMPFILE\"", true},
  };
}

std::string ToolGroupText(const IdeTool& tool, std::size_t number, std::string_view lineEnd) {
  std::string text;
  const auto line = [&](std::string_view key, std::string_view value) {
    text += key;
    text += " = ";
    text += value;
    text += lineEnd;
  };
  text += "[" + std::string(kToolGroupPrefix) + std::to_string(number) + "]";
  text += lineEnd;
  line("Command", tool.command);
  line("Arguments", tool.arguments);
  line("WorkingDir", "");
  line("MenuItemName", tool.menuItemName);
  line("Shortcut", "0");
  line("Trigger", "0");
  // 1: wait until the tool quits, so that the IDE reads %TEMPFILE back only
  // once the tool has written it.
  line("Flags", "1");
  line("ReloadSource", tool.reloadSource ? "1" : "0");
  return text;
}

bool AddIdeTools(std::string_view existing, const std::vector<IdeTool>& tools, std::string& updated,
                 std::string& problem) {
  // A new file gets the line ends the IDE of this platform writes.
  const std::string_view lineEnd = existing.empty() ? kPlatformLineEnd : UsualLineEnd(existing);
  const bool hasByteOrderMark = existing.starts_with(kByteOrderMark);
  if (hasByteOrderMark) existing.remove_prefix(kByteOrderMark.size());
  if (existing.find('\0') != std::string_view::npos) {
    problem = "sie enthält NUL-Bytes";
    return false;
  }

  std::vector<std::string_view> split = SplitTextLines(existing);
  if (split.back().empty()) split.pop_back();
  // The file's lines, owned here; `lines` and `groups` describe them and are
  // read afresh after every change.
  std::vector<std::string> result(split.begin(), split.end());
  std::vector<std::string_view> lines;
  std::vector<Group> groups;
  const auto reread = [&] {
    lines.assign(result.begin(), result.end());
    groups.clear();
    return ReadGroups(lines, groups, problem);
  };
  if (!reread()) return false;

  if (groups.empty()) {
    result.push_back("[" + std::string(kToolsInfoGroup) + "]");
    result.push_back(std::string(kToolCountKey) + " = 0");
    reread();
  }
  const Group* info = nullptr;
  for (const Group& group : groups) {
    if (SameInAnyCase(group.name, kToolsInfoGroup)) info = &group;
  }
  if (info == nullptr) {
    problem = "sie hat keine Gruppe [ToolsInfo]";
    return false;
  }
  const auto value = ValueIn(lines, *info, kToolCountKey);
  const auto number = value ? Number(*value) : std::nullopt;
  if (!number) {
    problem = "ihre Gruppe [ToolsInfo] hat keine Zahl ToolCount";
    return false;
  }
  std::size_t count = *number;
  std::size_t countLine = 0;
  for (std::size_t i = info->header + 1; i < info->end; ++i) {
    const auto entry = AsKeyLine(lines[i]);
    // The first, whose value was read: the IDE reads that one too.
    if (entry && SameInAnyCase(entry->key, kToolCountKey)) {
      countLine = i;
      break;
    }
  }
  for (const Group& group : groups) {
    const auto tool = ToolNumber(group.name);
    if (tool && *tool >= count) {
      problem = "sie hat die Gruppe [" + std::string(group.name) + "] über ToolCount hinaus";
      return false;
    }
  }

  // A tool of the same menu name is ours from an earlier install: its group
  // is replaced where it stands, keeping its number.
  std::vector<const IdeTool*> added;
  for (const IdeTool& tool : tools) {
    const Group* installed = nullptr;
    for (const Group& group : groups) {
      const auto name = ValueIn(lines, group, "MenuItemName");
      if (ToolNumber(group.name) && name && *name == tool.menuItemName) installed = &group;
    }
    if (installed == nullptr) {
      added.push_back(&tool);
      continue;
    }
    // Blank lines at the group's end stay between it and the next group.
    std::size_t end = installed->end;
    while (end > installed->header + 1 && Trimmed(lines[end - 1]).empty()) --end;
    const std::size_t header = installed->header;
    std::vector<std::string> replacement = GroupLines(tool, *ToolNumber(installed->name));
    result.erase(result.begin() + static_cast<std::ptrdiff_t>(header),
                 result.begin() + static_cast<std::ptrdiff_t>(end));
    result.insert(result.begin() + static_cast<std::ptrdiff_t>(header),
                  std::make_move_iterator(replacement.begin()),
                  std::make_move_iterator(replacement.end()));
    // The ToolCount line lies in its own group, before or after this one.
    if (countLine > header) countLine = countLine - (end - header) + replacement.size();
    reread();
  }

  for (const IdeTool* tool : added) {
    result.emplace_back();
    std::vector<std::string> group = GroupLines(*tool, count);
    result.insert(result.end(), std::make_move_iterator(group.begin()),
                  std::make_move_iterator(group.end()));
    ++count;
  }
  if (!added.empty()) {
    std::string& line = result[countLine];
    line = line.substr(0, line.find('=') + 1) + " " + std::to_string(count);
  }

  updated.clear();
  if (hasByteOrderMark) updated += kByteOrderMark;
  for (const std::string& line : result) {
    updated += line;
    updated += lineEnd;
  }
  return true;
}

}  // namespace quill::cli
