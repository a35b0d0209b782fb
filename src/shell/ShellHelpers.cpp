#include "shell/ShellHelpers.h"

#include <deque>
#include <utility>

namespace quill {
namespace {

// The requester hands back the chosen names in one area of this many
// characters, each full path followed by one separator; a selection that
// does not fit counts as no selection.
constexpr std::size_t kRequesterResultArea = 10000;

// Takes the next word off the front of `rest`; false when none is left.
bool TakeWord(std::string_view& rest, std::string_view& word) {
  const auto start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return false;
  }
  rest.remove_prefix(start);
  if (rest.front() == '"') {
    rest.remove_prefix(1);
    const auto close = rest.find('"');
    word = rest.substr(0, close);
    rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
    return true;
  }
  const auto end = rest.find(' ');
  word = rest.substr(0, end);
  rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
  return true;
}

bool FitsRequesterResult(const std::string& first, const std::deque<std::string>& further) {
  std::size_t needed = first.size() + 1;
  for (const auto& path : further) needed += path.size() + 1;
  return needed <= kRequesterResultArea;
}

}  // namespace

std::int32_t QueryFileSize(Session& session, std::string_view path, char separator) {
  if (path.empty()) return kNoSuchFile;
  // A lone separator is the root folder, not an empty path.
  if (path.size() > 1 && path.back() == separator) path.remove_suffix(1);
  const PathInfo info = session.files.Query(ResolvePath(session.ProgramDir, path));
  switch (info.kind) {
    case PathKind::Missing:
      return kNoSuchFile;
    case PathKind::Folder:
      return kIsFolder;
    case PathKind::File:
      break;
  }
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(info.size));
}

std::string CommandLineArgument(std::string_view commandLine) {
  std::string_view word;
  if (!TakeWord(commandLine, word)) return {};  // not even the program
  if (!TakeWord(commandLine, word)) return {};
  return std::string(word);
}

std::string FirstArgument(int argc, const char* const* argv) {
  if (argc < 2 || argv == nullptr || argv[1] == nullptr) return {};
  return argv[1];
}

std::string AskOpenFile(Session& session, std::string_view title, std::string_view defaultPath,
                        std::string_view filter, bool multiSelect, char separator) {
  session.pendingSelectedFiles.clear();

  std::string_view folder;
  std::string_view fileName = defaultPath;
  const auto cut = defaultPath.rfind(separator);
  if (cut != std::string_view::npos && cut > 0) {
    folder = defaultPath.substr(0, cut);
    fileName = defaultPath.substr(cut + 1);
  }

  std::string first =
      session.dialogs.OpenFileRequester(title, folder, fileName, filter, multiSelect);
  if (first.empty()) return {};

  std::deque<std::string> further;
  if (multiSelect) {
    for (std::string next = session.dialogs.NextSelectedFile(); !next.empty();
         next = session.dialogs.NextSelectedFile()) {
      further.push_back(std::move(next));
    }
  }
  if (!FitsRequesterResult(first, further)) return {};

  session.pendingSelectedFiles = std::move(further);
  return first;
}

std::string NextSelectedFile(Session& session) {
  if (session.pendingSelectedFiles.empty()) return {};
  std::string next = std::move(session.pendingSelectedFiles.front());
  session.pendingSelectedFiles.pop_front();
  return next;
}

}  // namespace quill
