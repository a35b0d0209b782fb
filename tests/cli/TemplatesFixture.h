#pragma once

#include <filesystem>
#include <string>

namespace quill::test {

// A code-template file as the PureBasic IDE writes it (Templates.pb,
// Template_Save: "Directory:", "Expanded", "Template:", "Comment:", "Code:",
// two more spaces per level, "CloseDirectory"): two directories (one
// expanded, one nested), comments, a template under a free label ("Trim
// both" for TrimBoth), one holding two procedures, one without a procedure,
// and the escapes "\\" and "\n".
inline std::string TemplatesFixturePath() {
  return (std::filesystem::path(__FILE__).parent_path() / "data" / "ide-templates.txt").string();
}

}  // namespace quill::test
