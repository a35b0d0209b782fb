#pragma once

#include <filesystem>
#include <string>

namespace quill::test {

// A code-template file as the PureBasic IDE writes it: two directories (one
// expanded, one nested), comments, a template without a procedure, and the
// escapes "\\" and "\n".
inline std::string TemplatesFixturePath() {
  return (std::filesystem::path(__FILE__).parent_path() / "data" / "ide-templates.txt").string();
}

}  // namespace quill::test
