#include "platform/Paths.h"

namespace quill {
namespace {

std::string_view WithoutLeadingQuote(std::string_view path) {
  if (!path.empty() && path.front() == '"') path.remove_prefix(1);
  return path;
}

std::string_view BeforeQuote(std::string_view text) {
  return text.substr(0, text.find('"'));
}

}  // namespace

std::string FolderPart(std::string_view path, char separator) {
  path = WithoutLeadingQuote(path);
  const auto last = path.rfind(separator);
  if (last == std::string_view::npos) return {};
  return std::string(BeforeQuote(path.substr(0, last + 1)));
}

std::string FileNamePart(std::string_view path, char separator) {
  path = WithoutLeadingQuote(path);
  const auto last = path.rfind(separator);
  if (last != std::string_view::npos) path.remove_prefix(last + 1);
  return std::string(BeforeQuote(path));
}

std::string ResolvePath(std::string_view programDir, std::string_view path) {
  if (path.empty() || IsAbsolutePath(path)) return std::string(path);
  std::string full(programDir);
  if (!full.empty() && !IsFolderSeparator(full.back())) {
    full += kFolderSeparator;
  }
  full += path;
  return full;
}

std::string ParentFolder(std::string_view path) {
  std::size_t last = std::string_view::npos;
  for (std::size_t at = path.size(); at > 0; --at) {
    if (IsFolderSeparator(path[at - 1])) {
      last = at - 1;
      break;
    }
  }
  if (last == std::string_view::npos) return {};
  return std::string(path.substr(0, last + 1));
}

}  // namespace quill
