/*
 * Splits and joins paths purely as text, without looking at the disk. The two Part functions also
 * accept a path in double quotes, while ParentFolder and ResolvePath take quotes as ordinary
 * characters.
 */
#include "shell/Paths.h"

namespace quill {
namespace {

std::string_view WithoutLeadingQuote(std::string_view path) {
  if (!path.empty() && path.front() == '"') path.remove_prefix(1);
  return path;
}

std::string_view BeforeQuote(std::string_view text) {
  // Without a quote, find returns npos and substr keeps the whole text.
  return text.substr(0, text.find('"'));
}

}  // namespace

// The folder keeps its final separator: with '/', "/a/b.txt" gives "/a/", and a bare "b.txt" gives
// "".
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

bool IsAbsolutePath(std::string_view path) {
#ifdef _WIN32
  if (path.size() >= 2 && path[1] == ':') return true;
  return !path.empty() && (path[0] == '\\' || path[0] == '/');
#else
  return !path.empty() && path[0] == '/';
#endif
}

std::string ResolvePath(std::string_view programDir, std::string_view path) {
  // An empty path stays empty instead of turning into the program folder.
  if (path.empty() || IsAbsolutePath(path)) return std::string(path);
  std::string full(programDir);
  if (!full.empty() && full.back() != kFolderSeparator && full.back() != '/') {
    full += kFolderSeparator;
  }
  full += path;
  return full;
}

std::string ParentFolder(std::string_view path) {
  auto last = path.rfind('/');
#ifdef _WIN32
  const auto back = path.rfind('\\');
  // Windows accepts both separators, so the later one wins. npos is the largest value, hence its
  // separate test.
  if (back != std::string_view::npos && (last == std::string_view::npos || back > last)) {
    last = back;
  }
#endif
  if (last == std::string_view::npos) return {};
  return std::string(path.substr(0, last + 1));
}

}  // namespace quill
