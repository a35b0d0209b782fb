#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/Session.h"
#include "platform/FileSystem.h"
#include "platform/GroupKeyText.h"

namespace quill {

// Reader and writer of the settings file. At most one file is open, for
// reading (its whole content in memory) or for writing (the lines are
// collected and written safely on CloseSettings).
//
// Reading, by the group/key reader's settings rules (GroupKeyText.h): a group
// line has "[" as its very first byte; its name runs to the first "]" (or the
// line's end). A key line, searched from the line after the group line up to
// the next line that begins with "[", is
//   <spaces> key <spaces> = <spaces> value
// where the value runs to the first CR or LF and keeps its trailing spaces.
// Only the space counts as white space; names and keys match regardless of
// the case of A to Z; ";" after the leading spaces makes a comment line; the
// first match wins. A zero byte ends the content.
class SettingsStore {
 public:
  explicit SettingsStore(FileSystem& files) : files_(files) {}

  // Closes what is open, then reads the whole file. False, with every read
  // giving its default, when the file cannot be read.
  bool OpenSettings(const std::string& path);
  // Reading: true when the group was found; the reads that follow search it.
  // Writing: adds the group line and gives true.
  bool SelectGroup(std::string_view name);
  // The key's value in the selected group, or `defaultValue` when there is
  // no such key, no selected group, no open file or the key is empty.
  std::string ReadSetting(std::string_view key, std::string_view defaultValue);
  // Closes what is open and starts a new file that replaces `path` on
  // CloseSettings; nothing touches the disk before then.
  bool CreateSettings(const std::string& path);
  // Adds "key = value" when a file is open for writing and the key is not empty.
  void WriteSetting(std::string_view key, std::string_view value);
  // For a file open for writing: writes it; false when that failed, with an
  // existing file left as it was. Always true otherwise.
  bool CloseSettings();

 private:
  enum class Mode { Closed, Reading, Writing };

  FileSystem& files_;
  Mode mode_ = Mode::Closed;
  // Reading: the file's content; writing: the bytes to be written.
  std::string content_;
  // Reading: the content's lines, and the selected group's line.
  std::unique_ptr<GroupKeyText> text_;
  std::optional<std::size_t> group_;
  // Writing: the file that CloseSettings replaces.
  std::string path_;
};

// Reads the group "Path" of session.SettingsPath, and the group "SearchWindow"
// (keys "X", "Y", "Width", "Height"; all four whole numbers, the size at
// least 1 x 1 and no more than 100,000 pixels every way, or the group counts
// as absent) into session.SearchWindowPlace, the group "Options"
// (OptionSettings.h), and the group "Path" into the session's
// ProcedureFile (whose value beforehand is its default), ProcedureImportFile,
// ListMixFiles and the three requester folders (default: the folder of the
// ProcedureFile just read). A missing or unreadable file gives the defaults.
// Returns false when the file could not be read (missing, unreadable, or broken
// off part way); every value then has its default.
bool ReadSettings(Session& session);

// Replaces session.SettingsPath with the seven lines of the group "Path",
// followed by the group "SearchWindow" when session.SearchWindowPlace is known
// and the group "Options" when it has a key to write.
// False when the file could not be written; an existing file stays as it was.
bool WriteSettings(Session& session);

}  // namespace quill
