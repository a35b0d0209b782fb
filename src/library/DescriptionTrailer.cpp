#include "library/DescriptionTrailer.h"

namespace quill {
namespace {

// The description's last line, and the text before its line break.
struct LastLine {
  std::string_view before;
  std::string_view line;
};

LastLine SplitLastLine(std::string_view text) {
  const auto lineFeed = text.rfind('\n');
  if (lineFeed == std::string_view::npos) return {{}, text};
  std::string_view before = text.substr(0, lineFeed);
  if (before.ends_with('\r')) before.remove_suffix(1);
  return {before, text.substr(lineFeed + 1)};
}

// Takes the last line off `text` when it begins with `prefix`.
bool TakeTrailerLine(std::string_view& text, std::string_view prefix, std::string_view& value) {
  const LastLine last = SplitLastLine(text);
  if (!last.line.starts_with(prefix)) return false;
  value = last.line.substr(prefix.size());
  text = last.before;
  return true;
}

}  // namespace

DescriptionTrailer SplitDescriptionTrailer(std::string_view description) {
  DescriptionTrailer trailer;
  trailer.text = description;
  trailer.hasFolder = TakeTrailerLine(trailer.text, kFolderPrefix, trailer.folder);
  trailer.hasOrigin = TakeTrailerLine(trailer.text, kOriginPrefix, trailer.origin);
  return trailer;
}

std::string JoinDescriptionTrailer(std::string_view text, std::string_view origin,
                                   std::string_view folder) {
  std::string description(text);
  const auto addLine = [&description](std::string_view prefix, std::string_view value) {
    if (value.empty()) return;
    if (!description.empty()) description += "\r\n";
    description += prefix;
    description += value;
  };
  addLine(kOriginPrefix, origin);
  addLine(kFolderPrefix, folder);
  return description;
}

std::string WithOrigin(std::string_view description, std::string_view origin) {
  const DescriptionTrailer trailer = SplitDescriptionTrailer(description);
  return JoinDescriptionTrailer(trailer.text, origin, trailer.folder);
}

std::string WithFolder(std::string_view description, std::string_view folder) {
  const DescriptionTrailer trailer = SplitDescriptionTrailer(description);
  return JoinDescriptionTrailer(trailer.text, trailer.origin, folder);
}

bool HasDescriptionText(std::string_view description) {
  return !SplitDescriptionTrailer(description).text.empty();
}

}  // namespace quill
