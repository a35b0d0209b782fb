#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quill::cli {

// The programs and the list the PureBasic IDE's tools call.
struct IdeToolPaths {
  std::string cliProgram;
  std::string desktopProgram;
  std::string libraryFile;
};

// What the IDE does with the edited source once a tool has quit (its
// "ReloadSource" key, AddTools.pb, AddTools_ExecuteCurrent: 1 opens the tool's
// %TEMPFILE in a new tab, 2 loads it into the source the tool was run on).
enum class IdeReload { None = 0, IntoNewSource = 1, IntoCurrentSource = 2 };

// One entry of the IDE's "Configure Tools".
struct IdeTool {
  std::string menuItemName;
  std::string command;
  std::string arguments;
  IdeReload reload = IdeReload::None;
};

// The IDE shows no more tools than this (#MAX_AddTools: its "New" button
// stops there, AddTools.pb, AddTools_WindowEvents).
inline constexpr std::size_t kMaxIdeTools = 100;

// The four tools: insert the word under the cursor from the library (with
// the library procedures it calls that the source lacks), store the
// procedure under the cursor in it, open the desktop program on the edited
// text, and search the library for the word to insert a hit. Each reads the
// source as PureBasic does, waits until the program quits, and works on
// %TEMPFILE, which the IDE loads back into the edited source when the tool
// changes it.
std::vector<IdeTool> QuillstashIdeTools(const IdeToolPaths& paths);

// The group "[Tool_<number>]" of the IDE's tools file for `tool`, with the
// thirteen keys in the order the IDE writes them, each line followed by
// `lineEnd`.
std::string ToolGroupText(const IdeTool& tool, std::size_t number, std::string_view lineEnd);

// How an edit of the tools file ended; `problem` says why for the failures.
enum class IdeToolsEdit { Done, NotAToolsFile, TooManyTools };

// The bytes of a tools file with the tools added after the tools it lists, or,
// for a group whose MenuItemName is a tool's (in any case, as the IDE compares
// them), with only the keys Command, Arguments, WorkingDir, MenuItemName,
// Flags and ReloadSource set where they stand; every other byte stays, each
// line's own line end and the file's byte order mark (or its absence)
// included. Empty `existing` bytes (a file not there yet) give a new file as
// the IDE starts one: a byte order mark, its comment lines, the platform's line
// ends. Refused, with the German reason in `problem`, for bytes the IDE would not
// have written (NotAToolsFile: other lines than groups, keys and comments, no or two
// [ToolsInfo], a ToolCount that is no number up to kMaxIdeTools, a tool group
// twice or past that count) and, TooManyTools, when the tools would be more
// than kMaxIdeTools.
IdeToolsEdit AddIdeTools(std::string_view existing, const std::vector<IdeTool>& tools,
                         std::string& updated, std::string& problem);

// The bytes of a tools file without the groups of `tools` (found by menu name
// as above), the other tools numbered again from Tool_0 in the order of their
// numbers, as the IDE numbers them when it writes the file, and ToolCount
// lowered. `removed` tells how many groups went. Refuses as AddIdeTools.
IdeToolsEdit RemoveIdeTools(std::string_view existing, const std::vector<IdeTool>& tools,
                            std::string& updated, std::size_t& removed, std::string& problem);

}  // namespace quill::cli
