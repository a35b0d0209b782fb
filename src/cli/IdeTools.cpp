#include "cli/IdeTools.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/GroupKeyText.h"
#include "platform/PlainText.h"
#include "platform/StandardStreams.h"

// The IDE's tools file is a PureBasic preferences file. The IDE writes it
// whole when its "Configure Tools" dialog is confirmed (AddTools.pb,
// AddTools_WindowEvents, #GADGET_AddTools_Ok) through CreatePreferences,
// which starts the file with a UTF-8 byte order mark:
//
//   ;  PureBasic IDE ToolsMenu Configuration     PreferenceComment(" PureBasic ...")
//   ;                                           PreferenceComment("")
//   [ToolsInfo]
//   ToolCount = 2
//   ;                                           two PreferenceComment("")
//   ;                                           before each tool's group
//   [Tool_0]
//   Command = ...            the thirteen keys in this order, "Key = Value"
//   Arguments = ...
//   WorkingDir = ...
//   MenuItemName = ...
//   Shortcut = 0
//   ConfigLine = ...
//   Trigger = 0
//   Flags = 1
//   ReloadSource = 2
//   HideEditor = 0
//   HideFromMenu = 0
//   SourceSpecific = 0
//   Deactivate = 0
//   ...                      [Tool_1] and on, numbered from 0 in menu order
//
// It reads Tool_0 to Tool_<ToolCount-1> by name (AddTools_Init), wherever they
// stand in the file.

namespace quill::cli {
namespace {

constexpr std::string_view kToolsInfoGroup = "ToolsInfo";
constexpr std::string_view kToolCountKey = "ToolCount";
constexpr std::string_view kToolGroupPrefix = "Tool_";
constexpr std::string_view kHeading = ";  PureBasic IDE ToolsMenu Configuration";
constexpr std::string_view kEmptyComment = "; ";

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// The IDE tells two tools apart by their menu names in any case, without the
// spaces around them (AddTools.pb, AddTools_EditWindowEvents:
// LCase(Trim(...)); PureBasic's Trim() takes spaces only).
bool IsSameMenuName(std::string_view a, std::string_view b) {
  return EqualsIgnoringAsciiCase(TrimSpaces(a), TrimSpaces(b));
}

// What a line of the file is, by the IDE's preference rules.
GroupKeyLine ReadLine(std::string_view line) {
  return ReadGroupKeyLine(line, kIdePreferenceRules);
}

std::optional<std::size_t> Number(std::string_view text) {
  std::size_t number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return number;
}

std::string KeyLineText(std::string_view key, std::string_view value) {
  return std::string(key) + " = " + std::string(value);
}

// One line of the file with the line end it had ("" for a last line without).
struct Line {
  std::string text;
  std::string end;
};

// One group: its name and its lines from the header up to the next header.
struct Group {
  std::string name;
  std::size_t header = 0;
  std::size_t end = 0;
};

bool IsBlankOrComment(std::string_view line) {
  const GroupKeyLine::Kind kind = ReadLine(line).kind;
  return kind == GroupKeyLine::Kind::Empty || kind == GroupKeyLine::Kind::Comment;
}

std::optional<std::size_t> ToolNumber(std::string_view groupName) {
  if (groupName.size() <= kToolGroupPrefix.size() ||
      !EqualsIgnoringAsciiCase(groupName.substr(0, kToolGroupPrefix.size()), kToolGroupPrefix)) {
    return std::nullopt;
  }
  return Number(groupName.substr(kToolGroupPrefix.size()));
}

// The file's lines with what they are, kept in step through every change.
class ToolsFile {
 public:
  // The lines of `bytes`; false, with the reason, for bytes that are no
  // preferences file.
  bool Read(std::string_view bytes, std::string& problem) {
    byteOrderMark_ = bytes.empty() || bytes.starts_with(kByteOrderMark);
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    if (bytes.find('\0') != std::string_view::npos) {
      problem = "sie enthält NUL-Bytes";
      return false;
    }
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t cut = bytes.find_first_of("\r\n", at);
      if (cut == std::string_view::npos) {
        lines_.push_back({std::string(bytes.substr(at)), ""});
        break;
      }
      const std::size_t width = bytes.compare(cut, 2, "\r\n") == 0 ? 2 : 1;
      lines_.push_back(
          {std::string(bytes.substr(at, cut - at)), std::string(bytes.substr(cut, width))});
      at = cut + width;
    }
    fallbackEnd_ = std::string(kPlatformLineEnd);
    for (const Line& line : lines_) {
      if (!line.end.empty()) {
        fallbackEnd_ = line.end;
        break;
      }
    }
    if (lines_.empty()) {
      // A file the IDE has not written yet starts as the IDE starts one.
      for (const std::string_view text : {kHeading, kEmptyComment})
        Insert(lines_.size(), {std::string(text)});
      Insert(lines_.size(),
             {"[" + std::string(kToolsInfoGroup) + "]", KeyLineText(kToolCountKey, "0")});
    }
    return ReadGroups(problem);
  }

  // Checks what the IDE relies on and finds [ToolsInfo] and its count.
  bool ReadToolsInfo(std::string& problem) {
    const Group* info = nullptr;
    for (const Group& group : groups_) {
      if (!EqualsIgnoringAsciiCase(group.name, kToolsInfoGroup)) continue;
      if (info != nullptr) {
        problem = "sie hat die Gruppe [ToolsInfo] zweimal";
        return false;
      }
      info = &group;
    }
    if (info == nullptr) {
      problem = "sie hat keine Gruppe [ToolsInfo]";
      return false;
    }
    const auto countLine = KeyLine(*info, kToolCountKey);
    const auto count = countLine ? Number(Value(*countLine)) : std::nullopt;
    if (!count) {
      problem = "ihre Gruppe [ToolsInfo] hat keine Zahl ToolCount";
      return false;
    }
    if (*count > kMaxIdeTools) {
      problem = "ihr ToolCount " + std::to_string(*count) + " ist mehr, als die IDE zeigt (" +
                std::to_string(kMaxIdeTools) + ")";
      return false;
    }
    std::vector<bool> seen(*count, false);
    for (const Group& group : groups_) {
      const auto tool = ToolNumber(group.name);
      if (!tool) continue;
      if (*tool >= *count) {
        problem = "sie hat die Gruppe [" + group.name + "] über ToolCount hinaus";
        return false;
      }
      if (seen[*tool]) {
        problem = "sie hat die Gruppe [" + group.name + "] zweimal";
        return false;
      }
      seen[*tool] = true;
    }
    toolCount_ = *count;
    return true;
  }

  std::size_t ToolCount() const { return toolCount_; }

  // The index in groups() of the tool group of that menu name, if any.
  std::optional<std::size_t> ToolGroupNamed(std::string_view menuName) const {
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      if (!ToolNumber(groups_[i].name)) continue;
      const auto line = KeyLine(groups_[i], "MenuItemName");
      if (line && IsSameMenuName(Value(*line), menuName)) return i;
    }
    return std::nullopt;
  }

  // Sets a key of the group where it stands, or adds it after the group's last
  // key line.
  void SetKey(std::size_t groupIndex, std::string_view key, std::string_view value) {
    const Group& group = groups_[groupIndex];
    if (const auto line = KeyLine(group, key)) {
      std::string& text = lines_[*line].text;
      text = text.substr(0, text.find('=') + 1) + " " + std::string(value);
      return;
    }
    std::size_t after = group.header;
    for (std::size_t i = group.header + 1; i < group.end; ++i) {
      if (!IsBlankOrComment(lines_[i].text)) after = i;
    }
    Insert(after + 1, {KeyLineText(key, value)});
  }

  void AppendToolGroup(const IdeTool& tool) {
    std::vector<std::string> texts = {std::string(kEmptyComment), std::string(kEmptyComment)};
    const std::string group = ToolGroupText(tool, toolCount_, "\n");
    for (std::size_t at = 0; at < group.size();) {
      const std::size_t cut = group.find('\n', at);
      texts.push_back(group.substr(at, cut - at));
      at = cut + 1;
    }
    Insert(lines_.size(), texts);
    SetToolCount(toolCount_ + 1);
  }

  // Takes the group out with the comment and blank lines right above it (the
  // IDE's two "; " lines), and numbers the tools after it down by one.
  void RemoveToolGroup(std::size_t groupIndex) {
    const Group group = groups_[groupIndex];
    const std::size_t removedNumber = *ToolNumber(group.name);
    const std::size_t floor = groupIndex > 0 ? groups_[groupIndex - 1].header + 1 : 0;
    std::size_t first = group.header;
    while (first > floor && IsBlankOrComment(lines_[first - 1].text)) --first;
    std::size_t last = group.end;
    if (last < lines_.size()) {
      while (last > group.header + 1 && IsBlankOrComment(lines_[last - 1].text)) --last;
    }
    const bool takesLastLine = last == lines_.size();
    const std::string lastEnd = lines_.back().end;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(first),
                 lines_.begin() + static_cast<std::ptrdiff_t>(last));
    if (takesLastLine && !lines_.empty()) lines_.back().end = lastEnd;
    std::string ignored;
    ReadGroups(ignored);
    for (const Group& other : groups_) {
      const auto number = ToolNumber(other.name);
      if (number && *number > removedNumber) {
        lines_[other.header].text =
            "[" + std::string(kToolGroupPrefix) + std::to_string(*number - 1) + "]";
      }
    }
    ReadGroups(ignored);
    SetToolCount(toolCount_ - 1);
  }

  std::string Bytes() const {
    std::string bytes = byteOrderMark_ ? std::string(kByteOrderMark) : std::string();
    for (const Line& line : lines_) {
      bytes += line.text;
      bytes += line.end;
    }
    return bytes;
  }

 private:
  bool ReadGroups(std::string& problem) {
    groups_.clear();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
      const GroupKeyLine line = ReadLine(lines_[i].text);
      if (line.kind == GroupKeyLine::Kind::Empty || line.kind == GroupKeyLine::Kind::Comment) {
        continue;
      }
      if (line.kind == GroupKeyLine::Kind::Group) {
        if (!groups_.empty()) groups_.back().end = i;
        groups_.push_back({std::string(line.name), i, lines_.size()});
      } else if (line.kind != GroupKeyLine::Kind::Key || groups_.empty()) {
        problem = "Zeile " + std::to_string(i + 1) + " ist weder eine Gruppe noch ein Eintrag";
        return false;
      }
    }
    return true;
  }

  std::optional<std::size_t> KeyLine(const Group& group, std::string_view key) const {
    for (std::size_t i = group.header + 1; i < group.end; ++i) {
      const GroupKeyLine line = ReadLine(lines_[i].text);
      if (line.kind == GroupKeyLine::Kind::Key && EqualsIgnoringAsciiCase(line.name, key)) return i;
    }
    return std::nullopt;
  }

  std::string_view Value(std::size_t line) const { return ReadLine(lines_[line].text).value; }

  void SetToolCount(std::size_t count) {
    toolCount_ = count;
    for (const Group& group : groups_) {
      if (!EqualsIgnoringAsciiCase(group.name, kToolsInfoGroup)) continue;
      SetKey(static_cast<std::size_t>(&group - groups_.data()), kToolCountKey,
             std::to_string(count));
      return;
    }
  }

  // New lines take the line end of the line they follow; after a last line
  // without one, that line gets the file's and the file keeps ending without.
  void Insert(std::size_t at, const std::vector<std::string>& texts) {
    std::string end = at > 0 ? lines_[at - 1].end : fallbackEnd_;
    std::string lastEnd = end;
    if (at > 0 && end.empty()) {
      lines_[at - 1].end = fallbackEnd_;
      end = fallbackEnd_;
      lastEnd = at == lines_.size() ? "" : fallbackEnd_;
    }
    std::vector<Line> added;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      added.push_back({texts[i], i + 1 == texts.size() ? lastEnd : end});
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), added.begin(), added.end());
    std::string ignored;
    ReadGroups(ignored);
  }

  bool byteOrderMark_ = true;
  std::vector<Line> lines_;
  std::vector<Group> groups_;
  std::string fallbackEnd_;
  std::size_t toolCount_ = 0;
};

bool ReadToolsFile(std::string_view existing, ToolsFile& file, std::string& problem) {
  return file.Read(existing, problem) && file.ReadToolsInfo(problem);
}

}  // namespace

std::vector<IdeTool> QuillstashIdeTools(const IdeToolPaths& paths) {
  const std::string library = Quoted(paths.libraryFile);
  return {
      {"Prozedur aus Bibliothek einfügen", paths.cliProgram,
       "insert --with-needed --syntax purebasic --at %CURSOR " + library +
           " \"%WORD\" \"%TEMPFILE\"",
       IdeReload::IntoCurrentSource},
      {"Prozedur in Bibliothek speichern", paths.cliProgram,
       "add --syntax purebasic --at %CURSOR --description-from-comments " + library +
           " \"%TEMPFILE\"",
       IdeReload::None},
      {"Quillstash öffnen", paths.desktopProgram, "\"%TEMPFILE\"", IdeReload::IntoCurrentSource},
      // The desktop program's search window alone, on the library of its
      // settings: the person finds the procedure when the word is not its name.
      {"Prozedur suchen und einfügen", paths.desktopProgram,
       "--pick --syntax purebasic --word \"%WORD\" --at %CURSOR \"%TEMPFILE\"",
       IdeReload::IntoCurrentSource},
  };
}

std::string ToolGroupText(const IdeTool& tool, std::size_t number, std::string_view lineEnd) {
  std::string text = "[" + std::string(kToolGroupPrefix) + std::to_string(number) + "]";
  text += lineEnd;
  const auto line = [&](std::string_view key, std::string_view value) {
    text += KeyLineText(key, value);
    text += lineEnd;
  };
  line("Command", tool.command);
  line("Arguments", tool.arguments);
  line("WorkingDir", "");
  line("MenuItemName", tool.menuItemName);
  line("Shortcut", "0");
  line("ConfigLine", "");
  line("Trigger", "0");
  // 1: wait until the tool quits, so that the IDE reads %TEMPFILE back only
  // once the tool has written it.
  line("Flags", "1");
  line("ReloadSource", std::to_string(static_cast<int>(tool.reload)));
  line("HideEditor", "0");
  line("HideFromMenu", "0");
  line("SourceSpecific", "0");
  line("Deactivate", "0");
  return text;
}

IdeToolsEdit AddIdeTools(std::string_view existing, const std::vector<IdeTool>& tools,
                         std::string& updated, std::string& problem) {
  ToolsFile file;
  if (!ReadToolsFile(existing, file, problem)) return IdeToolsEdit::NotAToolsFile;
  std::size_t added = 0;
  for (const IdeTool& tool : tools) {
    if (!file.ToolGroupNamed(tool.menuItemName)) ++added;
  }
  if (file.ToolCount() + added > kMaxIdeTools) {
    problem = "die IDE zeigt höchstens " + std::to_string(kMaxIdeTools) +
              " Werkzeuge, die Datei hat schon " + std::to_string(file.ToolCount());
    return IdeToolsEdit::TooManyTools;
  }
  for (const IdeTool& tool : tools) {
    const auto group = file.ToolGroupNamed(tool.menuItemName);
    if (!group) {
      file.AppendToolGroup(tool);
      continue;
    }
    // Only what makes the tool ours: the person's shortcut, trigger, menu
    // hiding and switching off stay as the IDE wrote them.
    file.SetKey(*group, "Command", tool.command);
    file.SetKey(*group, "Arguments", tool.arguments);
    file.SetKey(*group, "WorkingDir", "");
    file.SetKey(*group, "MenuItemName", tool.menuItemName);
    file.SetKey(*group, "Flags", "1");
    file.SetKey(*group, "ReloadSource", std::to_string(static_cast<int>(tool.reload)));
  }
  updated = file.Bytes();
  return IdeToolsEdit::Done;
}

IdeToolsEdit RemoveIdeTools(std::string_view existing, const std::vector<IdeTool>& tools,
                            std::string& updated, std::size_t& removed, std::string& problem) {
  ToolsFile file;
  removed = 0;
  if (!ReadToolsFile(existing, file, problem)) return IdeToolsEdit::NotAToolsFile;
  for (const IdeTool& tool : tools) {
    while (const auto group = file.ToolGroupNamed(tool.menuItemName)) {
      file.RemoveToolGroup(*group);
      ++removed;
    }
  }
  updated = file.Bytes();
  return IdeToolsEdit::Done;
}

}  // namespace quill::cli
