#pragma once

#include <string>
#include <string_view>

namespace quill {

// Whether the PureBasic IDE started this process as one of its tools: it sets
// PB_TOOL_IDE (and the other PB_TOOL_* variables) for the time the tool runs
// (AddTools.pb, AddTools_ExecuteCurrent).
bool IsRunByPureBasicIde();

// Shows `text` under `title` in one message box of the desktop program
// `program` (`quillstash --message TITLE TEXT`) and waits until it is closed.
// False, with nothing shown, where there is no display to show it on or the
// program could not be started; Windows tools show their failures through
// their launcher instead.
bool ShowThroughDesktopProgram(const std::string& program, std::string_view title,
                               std::string_view text);

}  // namespace quill
