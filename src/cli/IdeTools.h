#pragma once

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

// One entry of the IDE's "Configure Tools".
struct IdeTool {
  std::string menuItemName;
  std::string command;
  std::string arguments;
  bool reloadSource = false;
};

// The three tools: insert the word under the cursor from the library, store
// the procedure under the cursor in it, and open the desktop program on the
// edited text. Each waits until the program quits, and works on %TEMPFILE,
// which the IDE loads back when the tool reloads its source.
std::vector<IdeTool> QuillstashIdeTools(const IdeToolPaths& paths);

// The group "[Tool_<number>]" of the IDE's tools file for `tool`, each line
// followed by `lineEnd`.
std::string ToolGroupText(const IdeTool& tool, std::size_t number, std::string_view lineEnd);

// The bytes of a tools file with the tools added after the tools it lists, or
// with the groups of a tool of the same menu name replaced where they stand;
// every other byte stays, the line ends of the file included. Empty
// `existing` bytes (a file not there yet) give a new file with the platform's
// line ends. False, with the German reason in `problem`, for bytes the IDE
// would not have written: other lines than groups, keys and comments, no
// [ToolsInfo] with a ToolCount, or tool groups past that count.
bool AddIdeTools(std::string_view existing, const std::vector<IdeTool>& tools, std::string& updated,
                 std::string& problem);

}  // namespace quill::cli
