#include "platform/OpenFileRequests.h"

namespace quill {
namespace {

// The requester hands back the chosen names in one area of this many
// characters, each full path followed by one separator; a selection that
// does not fit counts as no selection.
constexpr std::size_t kRequesterResultArea = 10000;

bool FitsRequesterResult(const std::vector<std::string>& chosen) {
  std::size_t needed = 0;
  for (const auto& path : chosen) needed += path.size() + 1;
  return needed <= kRequesterResultArea;
}

// The starting folder and the proposed name of a default path.
struct DefaultPlace {
  std::string_view folder;
  std::string_view fileName;
};

DefaultPlace CutDefaultPath(std::string_view defaultPath, char separator) {
  const auto cut = defaultPath.rfind(separator);
  if (cut == std::string_view::npos || cut == 0) return {{}, defaultPath};
  return {defaultPath.substr(0, cut), defaultPath.substr(cut + 1)};
}

}  // namespace

std::string AskSaveFile(Dialogs& dialogs, std::string_view title, std::string_view defaultPath,
                        std::string_view filter, char separator) {
  const DefaultPlace place = CutDefaultPath(defaultPath, separator);
  std::string chosen = dialogs.SaveFileRequester(title, place.folder, place.fileName, filter);
  if (!FitsRequesterResult({chosen})) return {};
  return chosen;
}

std::vector<std::string> AskOpenFile(Dialogs& dialogs, std::string_view title,
                                     std::string_view defaultPath, std::string_view filter,
                                     bool multiSelect, char separator) {
  const auto [folder, fileName] = CutDefaultPath(defaultPath, separator);
  std::vector<std::string> chosen =
      dialogs.OpenFileRequester(title, folder, fileName, filter, multiSelect);
  if (!multiSelect && chosen.size() > 1) chosen.resize(1);
  if (!FitsRequesterResult(chosen)) return {};
  return chosen;
}

}  // namespace quill
