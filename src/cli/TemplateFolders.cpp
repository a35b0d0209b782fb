/*
 * Adds the folder trailer line to a description and takes it off again, leaving the trailer's
 * layout to DescriptionTrailer.
 */
#include "cli/TemplateFolders.h"

#include "library/DescriptionTrailer.h"

namespace quill::cli {

std::string WithFolderLine(std::string_view description, std::string_view folder) {
  return JoinDescriptionTrailer(description, {}, folder);
}

std::string FolderOfDescription(std::string_view description, std::string& rest) {
  const DescriptionTrailer trailer = SplitDescriptionTrailer(description);
  if (!trailer.hasFolder || trailer.folder.empty()) {
    rest.assign(description);
    return {};
  }
  std::string_view text = trailer.text;
  // CR LF is tried first so that it goes as one break, and stopping there keeps any further empty
  // lines.
  for (const std::string_view end : {"\r\n", "\n", "\r"}) {
    if (text.ends_with(end)) {
      text.remove_suffix(end.size());
      break;
    }
  }
  rest = JoinDescriptionTrailer(text, trailer.origin, {});
  return std::string(trailer.folder);
}

}  // namespace quill::cli
