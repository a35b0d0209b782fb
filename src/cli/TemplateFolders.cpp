#include "cli/TemplateFolders.h"

namespace quill::cli {

std::string WithFolderLine(std::string_view description, std::string_view folder) {
  std::string text(description);
  if (folder.empty()) return text;
  if (!text.empty()) text += "\r\n\r\n";
  text += kFolderTrailer;
  text += folder;
  return text;
}

std::string FolderOfDescription(std::string_view description, std::string& rest) {
  rest.assign(description);
  const std::size_t lineStart = description.rfind('\n');
  const std::size_t start = lineStart == std::string_view::npos ? 0 : lineStart + 1;
  const std::string_view line = description.substr(start);
  if (!line.starts_with(kFolderTrailer) || line.size() == kFolderTrailer.size()) return {};
  std::string_view before = description.substr(0, start);
  // The empty line that parts the trailer from the text.
  for (const std::string_view end : {"\r\n\r\n", "\n\n", "\r\r"}) {
    if (before.ends_with(end)) {
      before.remove_suffix(end.size());
      break;
    }
  }
  if (!before.empty() && start > 0 && before.size() == start) return {};
  rest.assign(before);
  return std::string(line.substr(kFolderTrailer.size()));
}

}  // namespace quill::cli
